#pragma once
#include <string>
#include <vector>

namespace rt {

// One network interface of the device as the system reports it.
struct NetworkInterface {
    std::string name;
    bool active = false;
    // The interface this one belongs to (a virtual or alias interface); empty for none.
    std::string parent;
    // The hardware address as text, for example "00:1A:2B:3C:4D:5E".
    std::string hardwareAddress;
    bool operator==(const NetworkInterface&) const = default;
};

// The device's network interfaces. A hardware address is a lasting identifier of the device
// and changes with the active interface, so the desktop does not offer this information.
class NetworkInfo {
public:
    virtual ~NetworkInfo() = default;
    virtual bool supported() const = 0;
    // The interfaces in the system's order; empty when not supported.
    virtual std::vector<NetworkInterface> interfaces() const = 0;
};

// The stand-in: no network information.
class UnsupportedNetworkInfo final : public NetworkInfo {
public:
    bool supported() const override { return false; }
    std::vector<NetworkInterface> interfaces() const override { return {}; }
};

// Reports the interfaces it is given; for tests.
class FixedNetworkInfo final : public NetworkInfo {
public:
    explicit FixedNetworkInfo(std::vector<NetworkInterface> list) : list_(std::move(list)) {}
    bool supported() const override { return true; }
    std::vector<NetworkInterface> interfaces() const override { return list_; }

private:
    std::vector<NetworkInterface> list_;
};

}  // namespace rt
