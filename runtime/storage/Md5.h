#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {

// The MD5 digest of bytes as 32 lower-case hexadecimal digits. MD5 serves here only to tell
// whether a file arrived as its sender described it; it is no protection against someone who
// wants to forge a file.
std::string md5Hex(const uint8_t* data, size_t size);
inline std::string md5Hex(const Bytes& data) { return md5Hex(data.data(), data.size()); }
inline std::string md5Hex(const std::string& text) {
    return md5Hex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace rt
