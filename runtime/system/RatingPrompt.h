#pragma once
#include <array>
#include <string>
#include <vector>

namespace rt {

// What the rating prompt shows and when: its texts, and four numeric conditions whose meaning
// is the prompt's own, passed in order.
struct RatingPromptSettings {
    std::string applicationId;
    std::string title;
    std::string message;
    std::string rateLabel;
    std::string laterLabel;
    std::string neverLabel;
    std::array<double, 4> conditions{};
    bool operator==(const RatingPromptSettings&) const = default;
};

// The system's "rate this application" prompt.
class RatingPrompt {
public:
    virtual ~RatingPrompt() = default;
    virtual bool supported() const = 0;
    // False when no prompt was set up.
    virtual bool create(const RatingPromptSettings& settings) = 0;
    // Counts one event towards the conditions.
    virtual void incrementEvent() = 0;
    virtual bool conditionsMet() const = 0;
};

// The desktop has no rating prompt.
class UnsupportedRatingPrompt final : public RatingPrompt {
public:
    bool supported() const override { return false; }
    bool create(const RatingPromptSettings&) override { return false; }
    void incrementEvent() override {}
    bool conditionsMet() const override { return false; }
};

// Records what it was told; its conditions are met when the test says so.
class RecordingRatingPrompt final : public RatingPrompt {
public:
    bool supported() const override { return isSupported; }
    bool create(const RatingPromptSettings& s) override {
        created.push_back(s);
        return isSupported;
    }
    void incrementEvent() override { ++events; }
    bool conditionsMet() const override { return met; }

    bool isSupported = true;
    bool met = false;
    int events = 0;
    std::vector<RatingPromptSettings> created;
};

}  // namespace rt
