#pragma once
// The share picture of a newly collected role.
#include "social/KRSharePicture.h"

class KRShareRole : public KRSharePicture {
public:
    static constexpr const char* kLayoutName = "ShareRole.xml";

    static KRShareRole* create(int roleId);
    explicit KRShareRole(int roleId);

    bool init() override;
    void flush();

    int getRoleId() const { return roleId; }

private:
    int roleId;
};
