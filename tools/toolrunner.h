// Runs a tool: its command line, --help and --version, its work, and every failure as one line.
#pragma once

#include "commandline.h"
#include "vocabularylists.h"

#include <functional>
#include <string>
#include <string_view>

namespace kwirp {

// Runs a tool's work and turns a ToolError into "name: message" on standard error and exit status 2.
int RunTool(const ToolInfo &tool, int argc, char **argv, const std::function<int(const CommandLine &)> &work);

// "name: text" on standard error, for what the author should know but is no part of the tool's output.
void WriteNote(std::string_view text);

// Reads the vocabulary the command line asks for and enters the adventure's folder, as the window starts in
// it. A note says when the lists are the window's built-in ones, so that an author whose folder lacks its
// list files is never surprised by the demo's words.
VocabularyLists EnterAdventure(const CommandLine &commandLine);

// "folder/", which findings put before a file's name; empty for the working directory.
std::string FolderPrefix(const std::string &folder);

} // namespace kwirp
