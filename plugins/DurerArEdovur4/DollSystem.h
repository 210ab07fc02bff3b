#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace lumora {
class ItemBase;
}

namespace lumora::dressup {

class MainGameDisplay;

// The registry of dolls: main doll displays by doll id (a later display of the same id takes
// the entry) and special doll displays in creation order. A display leaves the registry when it
// is destroyed with its engine, so a look-up never gives a display that no longer exists.
class DollSystem {
public:
    // The display registered at that doll id, or none.
    static MainGameDisplay* getDoll(int32_t dollId);
    // Ids below 0 are refused (false): doll ids index the registry from 0.
    static bool registerDoll(int32_t dollId, MainGameDisplay* display);
    static void forget(const MainGameDisplay* display);

    static std::vector<ItemBase*>& dollsSpecial();
    // The position in dollsSpecial of the first display whose menu item id is `id`, or -1.
    static int getDollSpecial(int32_t id);
    static void forgetSpecial(const ItemBase* display);

private:
    // Sparse, so that a doll id such as 2000000000 allocates nothing.
    static std::map<int32_t, MainGameDisplay*>& dolls();
};

}  // namespace lumora::dressup
