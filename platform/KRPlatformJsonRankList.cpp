// The rank-list answer, read in one pass over the text (no document tree): the answer that comes
// back most often and the largest, 100 users. The result is the same as reading a parsed document
// with the member reads of KRJsonReading: the first member of a name counts, an integer only when
// it fits 32 bits, a text only from a string, "guest" true only for the JSON value true, list
// elements only from objects. The text is parsed with the same non-recursive rapidjson parser.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/KRJsonReading.h"
#include "platform/KRPlatformJson.h"
#include "platform/KRPlatformJsonRankList.h"

namespace KRPlatformJson {

namespace {

struct RankKey {
    int rank;
    size_t index;
};

// The order of std::sort on the records by rank, as (rank, position) pairs: only these small
// pairs move while sorting. The list is the calling thread's, kept from call to call.
std::vector<RankKey>& rankOrder(const std::vector<RankUserInfo>& users) {
    thread_local std::vector<RankKey> keys;
    keys.resize(users.size());
    for (size_t i = 0; i < users.size(); ++i) keys[i] = RankKey{users[i].rank, i};
    std::sort(keys.begin(), keys.end(), [](const RankKey& a, const RankKey& b) { return a.rank < b.rank; });
    return keys;
}

// Moves `from` into `to` (empty) in rank order: each record moves once, `to` allocates once.
void moveSortedByRank(std::vector<RankUserInfo>& from, std::vector<RankUserInfo>& to) {
    const std::vector<RankKey>& keys = rankOrder(from);
    to.reserve(from.size());
    for (const RankKey& k : keys) to.push_back(std::move(from[k.index]));
    from.clear();
}

}  // namespace

void sortByRank(std::vector<RankUserInfo>& users) {
    const std::vector<RankKey>& keys = rankOrder(users);
    size_t i = 0;
    while (i < keys.size() && keys[i].index == i) ++i;
    if (i == keys.size()) return;
    std::vector<RankUserInfo> sorted;
    sorted.reserve(users.size());
    for (const RankKey& k : keys) sorted.push_back(std::move(users[k.index]));
    users.swap(sorted);
}

namespace {

bool named(const char* key, rapidjson::SizeType length, const char* name) {
    return length == std::strlen(name) && std::memcmp(key, name, length) == 0;
}

// SAX events of the answer, filed as they come. Positions: depth 0 is the answer itself, depth 1
// its members, depth 2 the elements of the (first) "ranks" array, depth 3 their members.
class RankListHandler {
public:
    enum class Field : uint8_t { kNone, kUid, kName, kScore, kRank, kAvatar, kGender, kGuest };

    bool Null() { return value(Kind::kOther); }
    bool Bool(bool b) { return value(b ? Kind::kTrue : Kind::kOther); }
    bool Int(int i) { return number(true, i); }
    bool Uint(unsigned u) { return number(u <= unsigned(INT_MAX), int(u)); }
    bool Int64(int64_t i) { return number(i >= INT_MIN && i <= INT_MAX, int(i)); }
    bool Uint64(uint64_t u) { return number(u <= uint64_t(INT_MAX), int(u)); }
    bool Double(double) { return value(Kind::kOther); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return value(Kind::kOther); }
    bool String(const char* s, rapidjson::SizeType length, bool) {
        text_ = s;
        textLength_ = length;
        return value(Kind::kString);
    }
    bool StartObject() {
        value(Kind::kObject);
        ++depth_;
        return true;
    }
    bool StartArray() {
        value(Kind::kArray);
        ++depth_;
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        if (inUser_ && depth_ == 2) inUser_ = false;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        --depth_;
        if (inRanks_ && depth_ == 1) inRanks_ = false;
        return true;
    }
    bool Key(const char* key, rapidjson::SizeType length, bool) {
        if (depth_ == 1 && answerIsObject_) {
            topKey_ = TopKey::kOther;
            if (!seenTime_ && named(key, length, "timeToWeekly")) {
                seenTime_ = true;
                topKey_ = TopKey::kTime;
            } else if (!seenRanks_ && named(key, length, "ranks")) {
                seenRanks_ = true;
                topKey_ = TopKey::kRanks;
            }
        } else if (depth_ == 3 && inUser_) {
            field_ = fieldNamed(key, length);
            const unsigned bit = 1u << unsigned(field_);
            if (field_ != Field::kNone && (seenFields_ & bit)) field_ = Field::kNone;  // the first one counts
            seenFields_ |= bit;
        }
        return true;
    }

    bool answerIsObject() const { return answerIsObject_; }
    bool hasTime() const { return hasTime_; }
    int time() const { return time_; }

private:
    enum class Kind { kNumber, kString, kTrue, kObject, kArray, kOther };
    enum class TopKey { kOther, kTime, kRanks };

    static Field fieldNamed(const char* key, rapidjson::SizeType length) {
        switch (length) {
            case 3: return named(key, length, "uid") ? Field::kUid : Field::kNone;
            case 4:
                if (named(key, length, "name")) return Field::kName;
                return named(key, length, "rank") ? Field::kRank : Field::kNone;
            case 5:
                if (named(key, length, "score")) return Field::kScore;
                return named(key, length, "guest") ? Field::kGuest : Field::kNone;
            case 6:
                if (named(key, length, "avatar")) return Field::kAvatar;
                return named(key, length, "gender") ? Field::kGender : Field::kNone;
            default: return Field::kNone;
        }
    }

    bool number(bool fitsInt, int i) {
        integer_ = i;
        return value(fitsInt ? Kind::kNumber : Kind::kOther);
    }

    // A value (or the start of an object or array) at the current depth.
    bool value(Kind kind) {
        if (depth_ == 0) {
            answerIsObject_ = kind == Kind::kObject;
        } else if (depth_ == 1 && answerIsObject_) {
            if (topKey_ == TopKey::kTime && kind == Kind::kNumber) {
                time_ = integer_;
                hasTime_ = true;
            } else if (topKey_ == TopKey::kRanks && kind == Kind::kArray) {
                inRanks_ = true;
            }
            topKey_ = TopKey::kOther;
        } else if (depth_ == 2 && inRanks_) {
            if (kind == Kind::kObject) {
                users_.emplace_back();
                inUser_ = true;
                seenFields_ = 0;
            }
        } else if (depth_ == 3 && inUser_) {
            fill(users_.back(), kind);
            field_ = Field::kNone;
        }
        return true;
    }

    void fill(RankUserInfo& user, Kind kind) {
        switch (field_) {
            case Field::kNone: break;
            case Field::kUid: if (kind == Kind::kNumber) user.uid = integer_; break;
            case Field::kScore: if (kind == Kind::kNumber) user.score = integer_; break;
            case Field::kRank: if (kind == Kind::kNumber) user.rank = integer_; break;
            case Field::kGender: if (kind == Kind::kNumber) user.gender = integer_; break;
            case Field::kName: if (kind == Kind::kString) user.name.assign(text_, textLength_); break;
            case Field::kAvatar: if (kind == Kind::kString) user.avatar.assign(text_, textLength_); break;
            case Field::kGuest: user.guest = kind == Kind::kTrue; break;
        }
    }

    int depth_ = 0;
    bool answerIsObject_ = false;
    TopKey topKey_ = TopKey::kOther;
    bool seenTime_ = false;
    bool seenRanks_ = false;
    bool hasTime_ = false;
    int time_ = 0;
    bool inRanks_ = false;
    bool inUser_ = false;
    Field field_ = Field::kNone;
    unsigned seenFields_ = 0;
    int integer_ = 0;
    const char* text_ = nullptr;
    rapidjson::SizeType textLength_ = 0;

public:
    explicit RankListHandler(std::vector<RankUserInfo>& users) : users_(users) {}

private:
    std::vector<RankUserInfo>& users_;  // filled in answer order
};

}  // namespace

// Where the JSON text starts: Document::Parse(text, length), which the other answers use, reads
// through a UTF-8 memory stream that skips a leading 0xEF, then 0xBB, then 0xBF, each when present.
size_t jsonStart(const std::string& text) {
    size_t start = 0;
    for (unsigned char mark : {0xEFu, 0xBBu, 0xBFu}) {
        if (start < text.size() && static_cast<unsigned char>(text[start]) == mark) ++start;
    }
    return start;
}

bool readAnswerInPlace(std::string& text, RankInfo& out) {
    // Records are filed into the thread's scratch list, whose room stays from answer to answer,
    // then moved once into the answer in rank order.
    thread_local std::vector<RankUserInfo> scratch;
    scratch.clear();
    RankListHandler handler(scratch);
    // Strings are unescaped where they stand instead of being copied character by character onto
    // the parser's stack. A std::string ends in a NUL as the memory stream of Document::Parse
    // ends in one, so an embedded NUL ends the text for both alike.
    rapidjson::InsituStringStream input(&text[0] + jsonStart(text));
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag;
    if (reader.Parse<kFlags>(input, handler).IsError() || !handler.answerIsObject()) {
        scratch.clear();
        return false;
    }
    if (handler.hasTime()) out.timeToWeekly = handler.time();
    if (out.ranks.empty()) {
        moveSortedByRank(scratch, out.ranks);
        return true;
    }
    out.ranks.insert(out.ranks.end(), std::make_move_iterator(scratch.begin()), std::make_move_iterator(scratch.end()));
    scratch.clear();
    sortByRank(out.ranks);
    return true;
}

// Copies up to this size keep their buffer for the next answer.
constexpr size_t kKeptCopyBytes = size_t(256) << 10;

bool readAnswer(const std::string& text, RankInfo& out) {
    // In place in a copy: the thread's buffer, kept from call to call.
    thread_local std::string copy;
    copy.assign(text);
    const bool read = readAnswerInPlace(copy, out);
    if (copy.capacity() > kKeptCopyBytes) std::string().swap(copy);
    return read;
}

}  // namespace KRPlatformJson
