#pragma once
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {

// Writes a whole file so that readers see either the old file or the new one, never a part:
// the bytes go to a temporary file in the same folder, are flushed to disk and then moved
// over the target. The folder is created when missing. False with `error` set on failure,
// leaving any old file as it was.
bool writeFileAtomically(const std::string& path, const Bytes& bytes, std::string* error = nullptr);

// The same for a file that must not replace anything: the name is `stem` + ".png"-style
// `extension` in `folder`, or `stem` + "-2", "-3", ... when that exists. Gives the path
// written, or an empty text with `error` set.
std::string writeNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                         const Bytes& bytes, std::string* error = nullptr);

}  // namespace rt
