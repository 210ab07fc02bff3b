#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {

class Stage;

// A page finished loading: its title and address as they were when it finished.
class WebViewEvent : public Event {
public:
    static constexpr const char* COMPLETE = "complete";
    WebViewEvent(std::string title, std::string location)
        : Event(COMPLETE), title(std::move(title)), location(std::move(location)) {}
    std::string title;
    std::string location;
};

// The page is about to go to another address (a tapped link, a script, a redirect).
// preventDefault() keeps the view where it is.
class LocationChangeEvent : public Event {
public:
    static constexpr const char* LOCATION_CHANGING = "locationChanging";
    explicit LocationChangeEvent(std::string location)
        : Event(LOCATION_CHANGING, false, true), location(std::move(location)) {}
    std::string location;
};

// An embedded web page, drawn over the whole display tree inside its viewport while it is
// attached to a stage. It reports WebViewEvent::COMPLETE, ErrorEvent::ERROR (with the
// system's text) and LocationChangeEvent::LOCATION_CHANGING, all on the event loop.
// loadURL raises no location-changing event for the address it was given; after dispose()
// no event of any kind arrives.
class WebView : public EventDispatcher {
public:
    ~WebView() override = default;

    // In stage coordinates.
    virtual void setViewPort(const Rectangle& area) = 0;
    virtual Rectangle viewPort() const = 0;
    virtual void loadURL(const std::string& url) = 0;
    // Shows the page over that stage; detach() takes it away again (the page stays loaded).
    virtual void attach(Stage& stage) = 0;
    virtual void detach() = 0;
    virtual bool attached() const = 0;
    virtual std::string title() const = 0;
    virtual std::string location() const = 0;
    // Stops loading, detaches and frees the page; the view is dead afterwards.
    virtual void dispose() = 0;
};

// Makes web views, where the device has them.
class WebViewPort {
public:
    virtual ~WebViewPort() = default;
    virtual bool supported() const = 0;
    // A new view, or none when not supported.
    virtual std::shared_ptr<WebView> create() = 0;
};

// The desktop and headless runs have no embedded web pages.
class UnsupportedWebViewPort final : public WebViewPort {
public:
    bool supported() const override { return false; }
    std::shared_ptr<WebView> create() override { return nullptr; }
};

// A web view whose page is played by the test: it records the addresses it was told to load
// and raises completion, errors and location changes when the test says so. A view of a
// well-behaved system says nothing after dispose(); with deliverAfterDispose the test plays a
// system that still does.
class ScriptedWebView final : public WebView {
public:
    void setViewPort(const Rectangle& area) override { viewPort_ = area; }
    Rectangle viewPort() const override { return viewPort_; }
    void loadURL(const std::string& url) override {
        if (disposed_) return;
        loads.push_back(url);
        location_ = url;
    }
    void attach(Stage& stage) override {
        if (!disposed_) stage_ = &stage;
    }
    void detach() override { stage_ = nullptr; }
    bool attached() const override { return stage_ != nullptr; }
    std::string title() const override { return title_; }
    std::string location() const override { return location_; }
    void dispose() override {
        stage_ = nullptr;
        disposed_ = true;
    }

    // The stage the view is attached to, or null.
    Stage* attachedStage() const { return stage_; }
    bool disposed() const { return disposed_; }
    // Whether anyone still listens for any of the view's events.
    bool hasListeners() const {
        return hasEventListener(WebViewEvent::COMPLETE) || hasEventListener(ErrorEvent::ERROR) ||
               hasEventListener(LocationChangeEvent::LOCATION_CHANGING);
    }

    // The page finished loading with that title and address.
    void complete(const std::string& title, const std::string& location) {
        if (!delivers()) return;
        title_ = title;
        location_ = location;
        WebViewEvent event(title, location);
        dispatchEvent(event);
    }
    // The page could not be loaded.
    void fail(const std::string& text) {
        if (!delivers()) return;
        ErrorEvent event(ErrorEvent::ERROR, text);
        dispatchEvent(event);
    }
    // The page asks to go to `location`. Returns true when the view went there, false when a
    // listener cancelled the change (or the view is dead).
    bool navigate(const std::string& location) {
        if (!delivers()) return false;
        LocationChangeEvent event(location);
        const bool proceeds = dispatchEvent(event);
        changes.push_back({location, !proceeds});
        if (proceeds) location_ = location;
        return proceeds;
    }

    struct Change {
        std::string location;
        bool cancelled = false;
        bool operator==(const Change&) const = default;
    };
    std::vector<std::string> loads;
    std::vector<Change> changes;
    bool deliverAfterDispose = false;

private:
    bool delivers() const { return !disposed_ || deliverAfterDispose; }

    Rectangle viewPort_;
    Stage* stage_ = nullptr;
    std::string title_;
    std::string location_;
    bool disposed_ = false;
};

// Makes scripted views and keeps each one it made, in order, for the test to play.
class ScriptedWebViewPort final : public WebViewPort {
public:
    bool supported() const override { return isSupported; }
    std::shared_ptr<WebView> create() override {
        if (!isSupported) return nullptr;
        created.push_back(std::make_shared<ScriptedWebView>());
        return created.back();
    }
    // The last view made, or null.
    std::shared_ptr<ScriptedWebView> last() const { return created.empty() ? nullptr : created.back(); }

    bool isSupported = true;
    std::vector<std::shared_ptr<ScriptedWebView>> created;
};

}  // namespace rt
