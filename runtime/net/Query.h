#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// Percent-encodes text for use in an address: letters, digits and the characters in `keep`
// stay as they are, every other byte of the UTF-8 text becomes "%" and two upper-case
// hexadecimal digits. The default `keep` is the unreserved set of URI syntax.
std::string percentEncode(std::string_view text, std::string_view keep = "-_.~");

// The reverse; "+" becomes a space when `plusIsSpace`. A malformed escape stays as it is.
std::string percentDecode(std::string_view text, bool plusIsSpace = false);

using QueryField = std::pair<std::string, std::string>;

// "k1=v1&k2=v2" with names and values percent-encoded: a query string, or a form body of
// type application/x-www-form-urlencoded.
std::string buildQuery(const std::vector<QueryField>& fields);

// Appends a query to an address, with "?" or "&" as the address needs; an empty query
// leaves the address as it is.
std::string appendQuery(const std::string& url, const std::string& query);

}  // namespace rt
