#pragma once

#include "model/core/data_group.h"

// Tells an operation of a data group whether a listener it called destroyed the group; the
// operation must then return without touching it. Guards form a stack on their group.
class TDataGroup::TLifeGuard {
public:
    explicit TLifeGuard(TDataGroup& group) : m_group(group), m_outer(group.m_lifeGuards) {
        group.m_lifeGuards = this;
    }
    ~TLifeGuard() {
        if (m_alive) m_group.m_lifeGuards = m_outer;
    }
    TLifeGuard(const TLifeGuard&) = delete;
    TLifeGuard& operator=(const TLifeGuard&) = delete;

    bool IsAlive() const { return m_alive; }

private:
    friend class TDataGroup;

    TDataGroup& m_group;
    TLifeGuard* m_outer;
    bool m_alive = true;
};
