#include "renameorder.h"

#include "renumberjournal.h"

#include <cstddef>
#include <map>

namespace kwirp {

std::vector<Rename> RenameOrder(const std::vector<AnswerMove> &moves, const std::set<std::string> &taken) {
    std::map<std::string, std::size_t> byFrom;
    for (std::size_t i = 0; i < moves.size(); ++i)
        byFrom.emplace(moves[i].from, i);
    std::set<std::string> used = taken;
    for (const AnswerMove &move : moves) {
        used.insert(move.from);
        used.insert(move.to);
    }
    std::vector<bool> done(moves.size(), false);
    std::vector<Rename> order;
    order.reserve(moves.size());
    for (std::size_t start = 0; start < moves.size(); ++start) {
        if (done[start])
            continue;
        // Forward from `start` while a move's target is still another pending move's file. Every name is the
        // target of one move at most, so the walk either ends at a free name or comes back to `start`.
        std::vector<std::size_t> path{start};
        bool cycle = false;
        for (;;) {
            const auto next = byFrom.find(moves[path.back()].to);
            if (next == byFrom.end() || done[next->second])
                break;
            if (next->second == start) {
                cycle = true;
                break;
            }
            path.push_back(next->second);
        }
        for (const std::size_t i : path)
            done[i] = true;
        if (!cycle) {
            for (auto i = path.rbegin(); i != path.rend(); ++i)
                order.push_back({moves[*i].from, moves[*i].to});
            continue;
        }
        std::string spare = MovingName(moves[start].from);
        for (int n = 2; used.count(spare); ++n)
            spare = MovingName(moves[start].from) + "." + std::to_string(n);
        used.insert(spare);
        order.push_back({moves[start].from, spare});
        for (std::size_t i = path.size() - 1; i > 0; --i)
            order.push_back({moves[path[i]].from, moves[path[i]].to});
        order.push_back({spare, moves[start].to});
    }
    return order;
}

} // namespace kwirp
