/*
 * Two ids decide everything: the holding finger and the spent one, -1 meaning none.
 */
#include "StrokeFinger.h"

using namespace sprig;

namespace {

// Begins and ends look at a set's first touch only; moved searches the whole set.
int idOf(const TouchSet& set) { return set.empty() ? -1 : set.front()->id(); }

}  // namespace

bool StrokeFinger::admitsBegan(const TouchSet& set, bool held) const {
    const int id = idOf(set);
    if (id < 0 || id == m_spent) return false;
    return !(held && m_finger >= 0 && id != m_finger);
}

void StrokeFinger::began(const TouchSet& set, bool held) { m_finger = held ? idOf(set) : -1; }

Touch* StrokeFinger::moved(const TouchSet& set, bool held) const {
    for (Touch* t : set) {
        if (held && m_finger >= 0) {
            if (t->id() == m_finger) return t;
        } else if (t->id() != m_spent) {
            return t;
        }
    }
    return nullptr;
}

bool StrokeFinger::isStrokeFinger(const TouchSet& set) const {
    return m_finger >= 0 && idOf(set) == m_finger;
}

bool StrokeFinger::ends(const TouchSet& set, bool held) {
    const int id = idOf(set);
    if (id < 0) return false;
    // Freeing the slot on lift lets a later touch with the same id begin a stroke.
    if (id == m_spent) {
        m_spent = -1;
        return false;
    }
    if (held && m_finger >= 0 && id != m_finger) return false;
    m_finger = -1;
    return true;
}

void StrokeFinger::spend() {
    // Copied before the next line clears it, or the id would be lost.
    m_spent = m_finger;
    m_finger = -1;
}
