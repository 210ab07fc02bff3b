#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvgamewrapper/overlays/MenuSwitcher.h"

namespace rt {
class Shape;
class Sprite;
class Stage;
}  // namespace rt

namespace qvgamewrapper::overlays {

class PromotionDocument;

// One promotion overlay: a small screen described by the document "<name>.xml" of the asset
// module "<name>.mod", shown above the game at the locations its document lists and closed
// elsewhere. Locations that come while the module loads are kept; the last one is acted on
// once it has loaded. A module that cannot be loaded, lacks the document, or carries one that
// cannot be read leaves the overlay hidden for good (one debug line); nothing else is touched.
//
// Coordinates and sizes are design units of a 1024 x 600 frame (600 x 1024 when the host's
// orientation is not "landscape").
class XMLOverlay : public std::enable_shared_from_this<XMLOverlay> {
public:
    // What an overlay uses of its surroundings.
    struct Environment {
        // The stage it shows on (none: it cannot show).
        std::function<rt::Stage*()> stage;
        // Makes the switcher of its menus once its document is read.
        MenuSwitcherFactory menus;
    };

    static constexpr const char* kLocationNotSet = "notSetYet";
    static constexpr const char* kDefaultMenu = "root";
    static constexpr double kDefaultLayerPosition = 1;
    static constexpr double kLandscapeWidth = 1024;
    static constexpr double kLandscapeHeight = 600;

    // Starts loading the overlay's asset module through the asset library.
    static std::shared_ptr<XMLOverlay> create(const std::string& name, Environment environment);
    ~XMLOverlay();
    XMLOverlay(const XMLOverlay&) = delete;
    XMLOverlay& operator=(const XMLOverlay&) = delete;

    // Alignments given by the overlay's registration; they take the place of the document's.
    // An absent horizontal alignment is the left edge.
    void setAlign(std::optional<std::string> horizontal, std::optional<std::string> vertical);
    // The show rule: stores the location, then shows the overlay when its document lists the
    // location, else closes it (unless the document's autoHide is "false").
    void checkOverlay(const std::string& location);
    // Takes the overlay off the stage; its menu stays built.
    void close();

    const std::string& overlayName() const { return name_; }
    bool closedByUser() const { return closedByUser_; }
    void setClosedByUser(bool closed) { closedByUser_ = closed; }

    // What tests and the manager look at.
    bool loaded() const { return loaded_; }
    bool showing() const;
    const std::string& currentLocation() const { return currentLocation_; }
    const std::shared_ptr<rt::Sprite>& container() const { return container_; }
    const std::shared_ptr<MenuSwitcher>& menuSwitcher() const { return menus_; }

private:
    XMLOverlay(std::string name, Environment environment);
    void startLoading();
    void assetsLoaded();
    void assetsFailed();
    // Reads what the show rule needs from the config; numbers once, at load.
    void readConfig();
    void drawBackground(double frameWidth, double frameHeight);
    void placeMenus(double frameWidth, double frameHeight);
    void show();
    std::string menuToShow() const;
    void putOnStage(rt::Stage& stage);

    std::string name_;
    Environment environment_;
    std::shared_ptr<rt::Sprite> container_;
    std::shared_ptr<rt::Sprite> background_;
    std::shared_ptr<const PromotionDocument> document_;
    std::shared_ptr<MenuSwitcher> menus_;
    bool loaded_ = false;
    bool checkPending_ = false;
    std::string currentLocation_ = kLocationNotSet;
    // Set by the registration; the document's alignments apply where it gave none.
    bool alignmentGiven_ = false;
    std::optional<std::string> alignX_, alignY_;
    bool closedByUser_ = false;

    // The config as read at load.
    std::vector<std::string> visibleOn_;
    double width_ = 0, height_ = 0;
    bool autoHide_ = true;
    std::string defaultMenu_ = kDefaultMenu;
    double layerPosition_ = kDefaultLayerPosition;
};

}  // namespace qvgamewrapper::overlays
