#pragma once
#include <pugixml.hpp>
#include <string>

namespace wob::gametest {

// Rewrites a game definition's trigger content from complex codes into the element form (and
// marks the triggers element newSystem="true"), so the same game can be played both ways.
// Handles the notation the shipped definition uses: nested kinds, the five reference signs,
// plug-in variables and literals. Gives false with the code that could not be read.
bool toElementForm(pugi::xml_document& definition, std::string& error);

}  // namespace wob::gametest
