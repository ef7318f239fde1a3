// The rank-list answer, read in one pass over the text (no document tree): the answer that comes
// back most often and the largest, 100 users. The result is the same as reading a parsed document
// with the member reads of KRJsonReading: the first member of a name counts, an integer only when
// it fits 32 bits, a text only from a string, "guest" true only for the JSON value true, list
// elements only from objects. The text is parsed with the same non-recursive rapidjson parser.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/KRJsonReading.h"
#include "platform/KRPlatformJson.h"
#include "platform/KRPlatformJsonRankList.h"

namespace KRPlatformJson {

namespace {

struct RankKey {
    int rank;
    size_t index;
};

// Scratch lists of the calling thread keep their room from answer to answer up to this many
// entries; a larger answer's room is given back after it.
constexpr size_t kKeptEntries = 4096;

template <class T>
void trimScratch(std::vector<T>& scratch) {
    if (scratch.capacity() > kKeptEntries) std::vector<T>().swap(scratch);
}

// The order of std::sort by rank on a list whose ranks are `rankOf(i)`, i < count, as (rank,
// position) pairs in `keys`: only these small pairs move while sorting. False, and `keys` left
// alone, when the ranks rise strictly (every sort by rank then leaves the list as it is, and
// servers mostly send their lists in rank order already).
template <class RankOf>
bool rankOrder(size_t count, RankOf rankOf, std::vector<RankKey>& keys) {
    size_t i = 1;
    while (i < count && rankOf(i - 1) < rankOf(i)) ++i;
    if (i >= count) return false;
    keys.resize(count);
    // Ranks that are `count` consecutive numbers, each once (a server's list in another order),
    // have one order whatever the sort: each rank's place is its distance from the least.
    int least = rankOf(0), most = rankOf(0);
    for (i = 1; i < count; ++i) {
        least = std::min(least, rankOf(i));
        most = std::max(most, rankOf(i));
    }
    if (uint64_t(int64_t(most) - int64_t(least)) == uint64_t(count - 1)) {
        for (i = 0; i < count; ++i) keys[i].index = count;  // no rank yet
        bool distinct = true;
        for (i = 0; i < count && distinct; ++i) {
            RankKey& key = keys[size_t(int64_t(rankOf(i)) - least)];
            distinct = key.index == count;
            key = RankKey{rankOf(i), i};
        }
        if (distinct) return true;
    }
    for (i = 0; i < count; ++i) keys[i] = RankKey{rankOf(i), i};
    std::sort(keys.begin(), keys.end(), [](const RankKey& a, const RankKey& b) { return a.rank < b.rank; });
    return true;
}

std::vector<RankKey>& threadKeys() {
    thread_local std::vector<RankKey> keys;
    return keys;
}

}  // namespace

void sortByRank(std::vector<RankUserInfo>& users) {
    std::vector<RankKey>& keys = threadKeys();
    if (!rankOrder(users.size(), [&](size_t i) { return users[i].rank; }, keys)) return;
    // Position i takes the record at keys[i].index: each cycle of that permutation is walked once,
    // moving every record once (its texts keep their room), and a placed position points at itself.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].index == i) continue;
        RankUserInfo held = std::move(users[i]);
        size_t at = i;
        while (keys[at].index != i) {
            const size_t from = keys[at].index;
            users[at] = std::move(users[from]);
            keys[at].index = at;
            at = from;
        }
        users[at] = std::move(held);
        keys[at].index = at;
    }
    trimScratch(keys);
}

namespace {

// The members of a user that are read.
enum class Field : uint8_t { kNone, kUid, kName, kScore, kRank, kAvatar, kGender, kGuest, kCount };

// A user as the answer gives it, before it becomes a record, each member in the slot of its
// field (slot kNone takes what no field reads): the number of the integers that fit 32 bits,
// whether the value is true, and the string's text where the in-place parse left it, in the
// answer's own buffer (no text is copied before its record is known). Only the slots of the
// record's own kind of value are read: uid, score, rank and gender from the numbers, guest from
// whether it is true, name and avatar from the texts; the others stay as they start.
struct AnsweredUser {
    static constexpr size_t kSlots = size_t(Field::kCount);
    int numbers[kSlots] = {};
    bool isTrue[kSlots] = {};
    const char* texts[kSlots] = {};
    rapidjson::SizeType lengths[kSlots] = {};
};

// `text` takes `length` bytes from `from`, in the room it has when they fit.
void assignText(std::string& text, const char* from, rapidjson::SizeType length) {
    text.clear();
    if (length) text.append(from, length);
}

void fillRecord(RankUserInfo& user, const AnsweredUser& answered) {
    user.uid = answered.numbers[size_t(Field::kUid)];
    assignText(user.name, answered.texts[size_t(Field::kName)], answered.lengths[size_t(Field::kName)]);
    user.score = answered.numbers[size_t(Field::kScore)];
    user.rank = answered.numbers[size_t(Field::kRank)];
    assignText(user.avatar, answered.texts[size_t(Field::kAvatar)], answered.lengths[size_t(Field::kAvatar)]);
    user.gender = answered.numbers[size_t(Field::kGender)];
    user.guest = answered.isTrue[size_t(Field::kGuest)];
}

// The user members' names by length (3 to 6 bytes) and bit 2 of their first byte, which tells
// apart the two names of each length: a key is matched by one look-up and two 4-byte compares.
struct FieldNames {
    struct Entry {
        uint32_t head = 0;  // the name's first 4 bytes (with the NUL for a 3-byte name)
        uint32_t tail = 0;  // its last 4 bytes (the first 4 for a 3-byte name)
        Field field = Field::kNone;
    };
    Entry entries[8];

    static size_t slotOf(const char* key, size_t length) {
        return (length - 3) * 2 + ((static_cast<unsigned char>(key[0]) >> 2) & 1u);
    }
    static size_t tailOffset(size_t length) { return length > 3 ? length - 4 : 0; }

    FieldNames() {
        const std::pair<const char*, Field> names[] = {
            {"uid", Field::kUid},     {"name", Field::kName},     {"rank", Field::kRank},
            {"score", Field::kScore}, {"guest", Field::kGuest},   {"avatar", Field::kAvatar},
            {"gender", Field::kGender}};
        for (const auto& [name, field] : names) {
            const size_t length = std::strlen(name);
            Entry& entry = entries[slotOf(name, length)];
            std::memcpy(&entry.head, name, 4);
            std::memcpy(&entry.tail, name + tailOffset(length), 4);
            entry.field = field;
        }
    }

    // The field of the key, or kNone. The key must end in a NUL (the parse in place ends every
    // string in one), so that a 3-byte key can be read as 4 bytes.
    Field fieldOf(const char* key, size_t length) const {
        if (length - 3 > 3) return Field::kNone;  // shorter than 3 (wrapping around) or longer than 6
        const Entry& entry = entries[slotOf(key, length)];
        uint32_t head, tail;
        std::memcpy(&head, key, 4);
        std::memcpy(&tail, key + tailOffset(length), 4);
        return head == entry.head && tail == entry.tail ? entry.field : Field::kNone;
    }
};

const FieldNames kFieldNames;

bool named(const char* key, rapidjson::SizeType length, const char* name) {
    return length == std::strlen(name) && std::memcmp(key, name, length) == 0;
}

// SAX events of the answer, filed as they come. Where the parse stands decides what an event
// means: before the answer, in the answer's members, in the elements of its (first) "ranks"
// array, in a user's members, or inside a value that is not read (until its end). The strings
// must be parsed in place.
class RankListHandler {
public:
    explicit RankListHandler(std::vector<AnsweredUser>& users) : users_(users) {}

    bool Null() { return scalar(false); }
    bool Bool(bool b) { return scalar(b); }
    bool Int(int i) { return number(true, i); }
    bool Uint(unsigned u) { return number(u <= unsigned(INT_MAX), int(u)); }
    bool Int64(int64_t i) { return number(i >= INT_MIN && i <= INT_MAX, int(i)); }
    bool Uint64(uint64_t u) { return number(u <= uint64_t(INT_MAX), int(u)); }
    bool Double(double) { return scalar(false); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return scalar(false); }
    bool String(const char* s, rapidjson::SizeType length, bool) {
        if (at_ == At::kUser) {
            const size_t slot = size_t(field_);
            user_->texts[slot] = s;
            user_->lengths[slot] = length;
            user_->isTrue[slot] = false;
            field_ = Field::kNone;
            return true;
        }
        return scalar(false);
    }
    bool StartObject() { return open(true); }
    bool StartArray() { return open(false); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool Key(const char* key, rapidjson::SizeType length, bool) {
        if (at_ == At::kUser) {
            const Field field = kFieldNames.fieldOf(key, length);
            const unsigned bit = 1u << unsigned(field);
            field_ = (seenFields_ & bit) ? Field::kNone : field;  // the first one counts
            seenFields_ |= bit;
        } else if (at_ == At::kAnswer) {
            topKey_ = TopKey::kOther;
            if (!seenTime_ && named(key, length, "timeToWeekly")) {
                seenTime_ = true;
                topKey_ = TopKey::kTime;
            } else if (!seenRanks_ && named(key, length, "ranks")) {
                seenRanks_ = true;
                topKey_ = TopKey::kRanks;
            }
        }
        return true;
    }

    bool answerIsObject() const { return answerIsObject_; }
    bool hasTime() const { return hasTime_; }
    int time() const { return time_; }

private:
    enum class TopKey : uint8_t { kOther, kTime, kRanks };
    // Where the parse stands: before the answer's value, in the answer's members, in the "ranks"
    // elements, in a user's members, inside a value that is not read, after the answer.
    enum class At : uint8_t { kStart, kAnswer, kRanks, kUser, kSkipped, kEnd };

    bool number(bool fitsInt, int i) {
        if (at_ == At::kUser) {
            const size_t slot = size_t(field_);
            if (fitsInt) user_->numbers[slot] = i;
            user_->isTrue[slot] = false;
            field_ = Field::kNone;
            return true;
        }
        if (at_ == At::kAnswer && fitsInt && topKey_ == TopKey::kTime) {
            time_ = i;
            hasTime_ = true;
        }
        return scalar(false);
    }

    // A value that is not an integer of 32 bits, an object or an array, where the parse stands.
    bool scalar(bool isTrue) {
        switch (at_) {
            case At::kUser:
                user_->isTrue[size_t(field_)] = isTrue;
                field_ = Field::kNone;
                break;
            case At::kAnswer: topKey_ = TopKey::kOther; break;
            case At::kStart: at_ = At::kEnd; break;
            default: break;
        }
        return true;
    }

    // The start of an object or an array where the parse stands.
    bool open(bool object) {
        switch (at_) {
            case At::kStart:
                answerIsObject_ = object;
                if (object) {
                    at_ = At::kAnswer;
                    return true;
                }
                return skip(At::kEnd);
            case At::kAnswer: {
                const bool ranks = topKey_ == TopKey::kRanks && !object;
                topKey_ = TopKey::kOther;
                if (ranks) {
                    at_ = At::kRanks;
                    return true;
                }
                return skip(At::kAnswer);
            }
            case At::kRanks:
                if (!object) return skip(At::kRanks);
                user_ = &users_.emplace_back();
                seenFields_ = 0;
                field_ = Field::kNone;
                at_ = At::kUser;
                return true;
            case At::kUser:
                user_->isTrue[size_t(field_)] = false;
                field_ = Field::kNone;
                return skip(At::kUser);
            case At::kSkipped: ++skipped_; return true;
            case At::kEnd: return true;
        }
        return true;
    }

    bool skip(At after) {
        resumeAt_ = after;
        skipped_ = 1;
        at_ = At::kSkipped;
        return true;
    }

    // The end of an object or an array where the parse stands.
    bool close() {
        switch (at_) {
            case At::kSkipped:
                if (--skipped_ == 0) at_ = resumeAt_;
                break;
            case At::kUser: at_ = At::kRanks; break;
            case At::kRanks: at_ = At::kAnswer; break;
            case At::kAnswer: at_ = At::kEnd; break;
            default: break;
        }
        return true;
    }

    std::vector<AnsweredUser>& users_;  // in answer order
    AnsweredUser* user_ = nullptr;      // the user being filed
    At at_ = At::kStart;
    At resumeAt_ = At::kEnd;
    size_t skipped_ = 0;  // depth inside the value not read
    bool answerIsObject_ = false;
    TopKey topKey_ = TopKey::kOther;
    bool seenTime_ = false;
    bool seenRanks_ = false;
    bool hasTime_ = false;
    int time_ = 0;
    Field field_ = Field::kNone;
    unsigned seenFields_ = 0;
};

// Where the JSON text starts: Document::Parse(text, length), which the other answers use, reads
// through a UTF-8 memory stream that skips a leading 0xEF, then 0xBB, then 0xBF, each when present.
size_t jsonStart(const std::string& text) {
    size_t start = 0;
    for (unsigned char mark : {0xEFu, 0xBBu, 0xBFu}) {
        if (start < text.size() && static_cast<unsigned char>(text[start]) == mark) ++start;
    }
    return start;
}

// Reads `text` in place into `users` (the answer's users in its order, their texts still in
// `text`). False when the text does not parse or is not an object.
bool parseAnswer(std::string& text, std::vector<AnsweredUser>& users, bool& hasTime, int& time) {
    users.clear();
    RankListHandler handler(users);
    // Strings are unescaped where they stand instead of being copied character by character onto
    // the parser's stack; each stays where it was unescaped. A std::string ends in a NUL as the
    // memory stream of Document::Parse ends in one, so an embedded NUL ends the text for both alike.
    rapidjson::InsituStringStream input(&text[0] + jsonStart(text));
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag;
    if (reader.Parse<kFlags>(input, handler).IsError() || !handler.answerIsObject()) return false;
    hasTime = handler.hasTime();
    time = handler.time();
    return true;
}

// Reads `text` in place, then gives `fill` the answer's users and whether the answer has a
// "timeToWeekly" integer, and its value.
template <class Fill>
bool readRankAnswer(std::string& text, Fill fill) {
    thread_local std::vector<AnsweredUser> users;
    bool hasTime = false;
    int time = 0;
    const bool read = parseAnswer(text, users, hasTime, time);
    if (read) fill(static_cast<const std::vector<AnsweredUser>&>(users), hasTime, time);
    trimScratch(users);
    return read;
}

// `records` (empty or reused) becomes `users` in rank order: each record is filled once, in its
// place, reusing the room of the texts of the record that was there.
void fillInRankOrder(const std::vector<AnsweredUser>& users, std::vector<RankUserInfo>& records) {
    records.resize(users.size());
    std::vector<RankKey>& keys = threadKeys();
    if (rankOrder(users.size(), [&](size_t i) { return users[i].numbers[size_t(Field::kRank)]; }, keys)) {
        for (size_t i = 0; i < users.size(); ++i) fillRecord(records[i], users[keys[i].index]);
        trimScratch(keys);
    } else {
        for (size_t i = 0; i < users.size(); ++i) fillRecord(records[i], users[i]);
    }
}

}  // namespace

bool readAnswerInPlace(std::string& text, RankInfo& out) {
    return readRankAnswer(text, [&](const std::vector<AnsweredUser>& users, bool hasTime, int time) {
        if (hasTime) out.timeToWeekly = time;
        if (out.ranks.empty()) {
            fillInRankOrder(users, out.ranks);
            return;
        }
        // Added to the users the record held, then all sorted together.
        out.ranks.reserve(out.ranks.size() + users.size());
        for (const AnsweredUser& user : users) fillRecord(out.ranks.emplace_back(), user);
        sortByRank(out.ranks);
    });
}

bool readAnswerInPlaceReusing(std::string& text, RankInfo& kept) {
    const bool read = readRankAnswer(text, [&](const std::vector<AnsweredUser>& users, bool hasTime, int time) {
        kept.timeToWeekly = hasTime ? time : 0;
        fillInRankOrder(users, kept.ranks);
    });
    if (!read) {
        kept.timeToWeekly = 0;
        kept.ranks.clear();
    }
    return read;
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
