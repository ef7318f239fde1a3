// Challenge answers: record lists, one record, invitation, acceptance, score submission.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"
#include "platform/KRPlatformJson.h"

using KRPlatformJson::readAnswer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<ChallengeRecordInfo> list;
    if (!readAnswer(text, list)) FUZZ_CHECK(list.empty());
    FUZZ_CHECK(list.size() <= size);  // at most one record per element

    ChallengeRecordInfo record;
    // A refused record must not keep part of what was read: an id without a nickname fails here,
    // and so does the reverse.
    if (!readAnswer(text, record)) FUZZ_CHECK(record.challengeId == 0 && record.nickname.empty());

    InviteChallengeInfo invite;
    // The verdict is ignored for this and the next read: they only have to return without
    // crashing.
    readAnswer(text, invite);
    AcceptChallengeInfo accept;
    readAnswer(text, accept);
    SubmitScoreInfo submit;
    if (!readAnswer(text, submit)) FUZZ_CHECK(!submit.win && submit.stake == 0);
    return 0;
}
