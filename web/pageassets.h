// The engine, the page and its fonts as this build made them, carried inside every program that makes
// pages, byte for byte.
#pragma once

#include "webpage.h"

namespace kwirp {

PageAssets EmbeddedPageAssets();

} // namespace kwirp
