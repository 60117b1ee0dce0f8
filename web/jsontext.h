// JSON text for a page's script, made by nlohmann's library.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kwirp {

// Objects keep their keys in the order they were given.
using Json = nlohmann::ordered_json;

// `json` as compact UTF-8 text. Texts read from an author's files may hold bytes that are not UTF-8: each
// stretch of them becomes U+FFFD, as a browser's TextDecoder would read them, instead of a failure.
inline std::string JsonText(const Json &json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace kwirp
