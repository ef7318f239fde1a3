/*
 * Builds the list of roles in display order from two tables, then lays the stored state over it:
 * which roles are owned, which were played and which is current. The order matters: buildCatalogue
 * resets everything, curRole included, and applyStoredState has to follow before the list shows
 * the player's progress. Later changes go through getRole, saveCurIndex and haveUseRole, which
 * write the store and the RoleInfo in memory together. Pointers from getRoleInfo and getCurRole
 * lead into the roles vector, so a rebuild makes earlier ones invalid.
 */
#include "roles/TovaRole.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/KRGameHelper.h"
#include "app/KRTextHelpers.h"
#include "app/TovaGlobal.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefaults.h"
#include "roles/TovaSound.h"

namespace {

eng::UserDefaults& store() { return eng::UserDefaults::instance(); }

// The roles shown first, then every other id in ascending order.
const int kLeadingOrder[] = {12, 15, 20, 26, 28, 29, 16, 30, 3, 63, 4, 6, 11, 14, 19, 13, 67,
                             1,  2,  5,  7,  8,  9,  10, 17, 18};

struct UnlockRule {
    RoleTarget target;
    int price;
    std::vector<int> ids;
};

// Each id from 1 to 100 stands in exactly one rule. An id left out would keep RoleInfo's defaults,
// Included at price 0, and applyStoredState would then give it away. Within Gold and within
// PXCredits the price must not fall along the catalogue order, because minPrice relies on that.
const std::vector<UnlockRule>& unlockRules() {
    static const std::vector<UnlockRule> rules = {
        {RoleTarget::Included, 0, {12, 15, 20, 26, 28, 29, 16, 30, 3, 63, 4, 6, 11, 14, 19, 13, 67}},
        {RoleTarget::Free, 0, {1, 2}},
        {RoleTarget::Login, 0, {5}},
        {RoleTarget::Shake, 0, {7}},
        {RoleTarget::Challenge, 0, {8}},
        {RoleTarget::Gold, 50, {9, 10, 17}},
        {RoleTarget::PXCredits, 10, {18, 21, 22, 23}},
        {RoleTarget::Gold, 100, {24, 25, 27, 31}},
        {RoleTarget::PXCredits, 20, {32, 33, 34, 35}},
        {RoleTarget::Gold, 200, {36, 37, 38, 39}},
        {RoleTarget::PXCredits, 40, {40, 41, 42, 43}},
        {RoleTarget::Gold, 300, {44, 45, 46, 47}},
        {RoleTarget::PXCredits, 50, {48, 49, 50, 51, 56, 57, 58, 59, 65, 66, 68, 69, 74, 75, 76, 77}},
        {RoleTarget::Gold, 400, {52, 53, 54, 55}},
        {RoleTarget::Gold, 500, {60, 61, 62, 64, 70, 71, 72, 73}},
        {RoleTarget::Gold, 900, {78, 79, 80, 81}},
        {RoleTarget::PXCredits, 70, {82, 83, 84, 85}},
        {RoleTarget::Gold, 1200, {86, 87, 88, 89}},
        {RoleTarget::PXCredits, 80, {90, 91, 92, 93}},
        {RoleTarget::Gold, 1500, {94, 95, 96, 97}},
        {RoleTarget::PXCredits, 90, {98, 99, 100}},
    };
    return rules;
}

// Derives everything from the id: 9 gives "role9", "AE_Role9", Gold at 50 and voices such as
// "one9.mp3". Both languages get the same file names.
RoleInfo makeRole(int id) {
    const std::string n = std::to_string(id);
    RoleInfo r;
    r.id = id;
    r.name = "role" + n;
    r.armature = "AE_Role" + n;
    // The search does not stop at a match, so an id listed in two rules would take the later one.
    for (const UnlockRule& rule : unlockRules()) {
        if (std::find(rule.ids.begin(), rule.ids.end(), id) != rule.ids.end()) {
            r.target = rule.target;
            r.price = rule.price;
        }
    }
    // Included roles are still unowned here; applyStoredState turns them on.
    r.owned = r.target == RoleTarget::Free;
    r.oneSoundCn = r.oneSoundEn = "one" + n + ".mp3";
    r.twoSoundCn = r.twoSoundEn = "two" + n + ".mp3";
    r.deadSoundCn = r.deadSoundEn = "dead" + n + ".mp3";
    r.eatSoundCn = r.eatSoundEn = "eat" + n + ".mp3";
    r.openSoundCn = r.openSoundEn = "open" + n + ".mp3";
    return r;
}

// The set collapses ids that were appended more than once.
std::set<int> storedIds(const char* key) {
    std::set<int> ids;
    const std::string text = store().getStringForKey(key, "");
    strToInts(text.c_str(), ids);
    return ids;
}

// The comma is added only when the list already has text: an empty list becomes "5", then "5,7"
// after id 7. Repeats are not checked here.
void appendId(const char* key, int id) {
    std::string text = store().getStringForKey(key, "");
    text += text.empty() ? std::to_string(id) : "," + std::to_string(id);
    store().setStringForKey(key, text);
}

bool isPlatformGrant(RoleTarget t) {
    return t == RoleTarget::Login || t == RoleTarget::Shake || t == RoleTarget::Challenge;
}

// Collects the ids first and then grants them through getRole, so the last one granted ends up
// current. Owned roles are skipped, which makes a repeated call do nothing.
void grantAllOfKind(RoleTarget kind) {
    std::vector<int> ids;
    for (const RoleInfo& r : TovaRole::getRoles()) {
        if (!r.owned && r.target == kind) ids.push_back(r.id);
    }
    for (int id : ids) TovaRole::getRole(id);
}

// Also true for a kind that has no roles at all.
bool ownsEveryRoleOfKind(RoleTarget kind) {
    for (const RoleInfo& r : TovaRole::getRoles()) {
        if (r.target == kind && !r.owned) return false;
    }
    return true;
}

// Takes the first unowned role, not a true minimum; the two agree because prices rise along the
// catalogue. With 18, 21, 22 and 23 owned, the next credit role is 32, so the result is 20.
int minPrice(RoleTarget kind) {
    for (const RoleInfo& r : TovaRole::getRoles()) {
        if (!r.owned && r.target == kind) return r.price;
    }
    return -1;
}

}  // namespace

TovaRole* TovaRole::getInstance() {
    static TovaRole* instance = [] {
        auto* role = new TovaRole();
        role->buildCatalogue();
        role->applyStoredState();
        return role;
    }();
    return instance;
}

void TovaRole::buildCatalogue() {
    curRole = nullptr;
    roles.clear();
    roles.reserve(kRoleCount);
    std::set<int> placed;
    for (int id : kLeadingOrder) {
        roles.push_back(makeRole(id));
        placed.insert(id);
    }
    // Ids 1 to 20 and 26, 28, 29, 30, 63 and 67 are placed by now, so this pass adds 21 to 25,
    // then 27, 31 and so on, up to 100 roles in all.
    for (int id = 1; id <= kRoleCount; ++id) {
        if (placed.count(id) == 0) roles.push_back(makeRole(id));
    }
}

// Turns owned and used flags on but never off, so only a rebuild through init can clear them.
void TovaRole::applyStoredState() {
    const int cur = getCurIndex();
    const std::set<int> owned = storedIds(kRoleKey);
    for (RoleInfo& r : roles) {
        if (owned.count(r.id) != 0) r.owned = true;
        if (r.id == cur) curRole = &r;
    }
    // Included roles need no entry in the stored list; they are owned whatever it holds.
    for (RoleInfo& r : roles) {
        if (r.target == RoleTarget::Included) r.owned = true;
    }
    const std::set<int> used = storedIds(kUsedRoleKey);
    for (RoleInfo& r : roles) {
        if (used.count(r.id) != 0) r.used = true;
    }
    if (curRole == nullptr) {
        // Only a damaged store names no role: fall back to the first free role and store it,
        // so the stored id and the current role agree again.
        eng::log("TovaRole: current role %d unknown, using role %d", cur, kFallbackRoleId);
        store().setIntegerForKey(kCurIndexKey, kFallbackRoleId);
        curRole = getRoleInfo(kFallbackRoleId);
    }
}

// Leaves curRole null and the Included roles unowned until init_delay is called.
void TovaRole::init() { getInstance()->buildCatalogue(); }

void TovaRole::init_delay() { getInstance()->applyStoredState(); }

std::vector<RoleInfo>& TovaRole::getRoles() { return getInstance()->roles; }

RoleInfo* TovaRole::getCurRole() { return getInstance()->curRole; }

int TovaRole::getCurIndex() { return store().getIntegerForKey(kCurIndexKey, 1); }

RoleInfo* TovaRole::getRoleInfo(int id) {
    for (RoleInfo& r : getRoles()) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

void TovaRole::saveCurIndex(int id) {
    store().setIntegerForKey(kCurIndexKey, id);
    if (RoleInfo* r = getRoleInfo(id)) getInstance()->curRole = r;
}

// Expects a role that is not owned yet: the id is appended to the stored list without looking for
// it there. grantAllOfKind filters for this itself.
void TovaRole::getRole(int id) {
    RoleInfo* role = getRoleInfo(id);
    if (role == nullptr) return;
    // Platform grants leave the new-select flag as it was. They still become current, because
    // saveCurIndex below sets curRole for any known id.
    if (!isPlatformGrant(role->target)) {
        getInstance()->curRole = role;
        setIsNewSelect(true);
    }
    saveCurIndex(id);
    role->owned = true;
    appendId(kRoleKey, id);
}

void TovaRole::haveLogin() { grantAllOfKind(RoleTarget::Login); }
void TovaRole::haveShake() { grantAllOfKind(RoleTarget::Shake); }
void TovaRole::haveChallenge() { grantAllOfKind(RoleTarget::Challenge); }
bool TovaRole::haveGetShakeRole() { return ownsEveryRoleOfKind(RoleTarget::Shake); }
bool TovaRole::haveGetChallengeRole() { return ownsEveryRoleOfKind(RoleTarget::Challenge); }

int TovaRole::getMinPXPrice() { return minPrice(RoleTarget::PXCredits); }
int TovaRole::getMinGoldPrice() { return minPrice(RoleTarget::Gold); }

std::vector<int> TovaRole::haveGoldPXCanBuyRole() {
    std::vector<int> ids;
    for (const RoleInfo& r : getRoles()) {
        if (!r.owned && (r.target == RoleTarget::PXCredits || r.target == RoleTarget::Gold)) ids.push_back(r.id);
    }
    return ids;
}

std::vector<int> TovaRole::getCanUseRoleExceptCurRole() {
    const int cur = getCurIndex();
    std::vector<int> ids;
    for (const RoleInfo& r : getRoles()) {
        if (r.owned && r.id != cur) ids.push_back(r.id);
    }
    return ids;
}

int TovaRole::getHaveGetRoleNum() {
    const auto& all = getRoles();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const RoleInfo& r) { return r.owned; }));
}

void TovaRole::haveUseRole(int id) {
    if (id < 0) return;
    // This runs after every finished run, so the stored list is checked first to keep it from
    // growing with repeats.
    if (storedIds(kUsedRoleKey).count(id) == 0) appendId(kUsedRoleKey, id);
    if (RoleInfo* r = getRoleInfo(id)) r->used = true;
}

bool TovaRole::isNewSelect() { return store().getBoolForKey(kIsNewSelectKey, false); }

void TovaRole::setIsNewSelect(bool flag) { store().setBoolForKey(kIsNewSelectKey, flag); }

// The two member pointers pick which voice to play, one per language, so the four public methods
// share this path. With role 12 current, the small jump plays "SoundFiles/one12.mp3". The result
// is -1 with no current role or with sound off.
int TovaRole::playVoice(const std::string RoleInfo::*cn, const std::string RoleInfo::*en) {
    const RoleInfo* role = getCurRole();
    if (role == nullptr) return -1;
    const std::string& file = KRGameHelper::isChineseLanguage() ? role->*cn : role->*en;
    // One buffer for every voice path: once it has grown to the longest, a jump's voice costs
    // no allocation (game thread only).
    static std::string path;
    path.assign("SoundFiles/").append(file);
    return TovaSound::playSound(path, false);
}

void TovaRole::playOneSound() { playVoice(&RoleInfo::oneSoundCn, &RoleInfo::oneSoundEn); }
void TovaRole::playTwoSound() { playVoice(&RoleInfo::twoSoundCn, &RoleInfo::twoSoundEn); }
int TovaRole::playDieSound() { return playVoice(&RoleInfo::deadSoundCn, &RoleInfo::deadSoundEn); }
void TovaRole::playEatSound() { playVoice(&RoleInfo::eatSoundCn, &RoleInfo::eatSoundEn); }

namespace {

// Progress refreshes the discount task from the roles still to be bought.
[[maybe_unused]] const bool buyableRolesWired = [] {
    // Passes the function rather than a list, so a call to it reads ownership as it stands at that
    // moment.
    TovaGlobal::setBuyableRoles(&TovaRole::haveGoldPXCanBuyRole);
    return true;
}();

}  // namespace
