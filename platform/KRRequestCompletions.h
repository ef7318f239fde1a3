#pragma once
// What the platform facade's requests answer with: the completion of each kind of request (ok
// false when the platform failed, could not be asked or did not answer in time, with the
// default record), and the grants of the requests that move money.
#include <functional>
#include <string>
#include <vector>

#include "platform/KRPlatformRecords.h"

using PXDoneCompletion = std::function<void(bool ok)>;
using PXTextCompletion = std::function<void(bool ok, const std::string& text)>;
using PXFlagCompletion = std::function<void(bool ok, bool flag)>;
using PXOtherUserInfoCompletion = std::function<void(bool ok, const OtherUserInfo& info)>;
using PXFreshUserBriefCompletion = std::function<void(bool ok, const FreshUserBrief& brief)>;
using PXRankListCompletion = std::function<void(bool ok, bool flag, const RankInfo& info)>;
using PXDrawRankRewardCompletion = std::function<void(bool ok, const AllRankingRewardInfo& info)>;
using PXRankingAwardCompletion = std::function<void(bool ok, const RankingAwardInfo& info)>;
using PXRankingBetterAwardCompletion =
    std::function<void(bool ok, bool flag, const RankingBetterAwardInfo& info)>;
using PXAwardAndRankingListCompletion = std::function<void(bool ok, const AwardAndRankingList& info)>;
using PXChallengeRecordListCompletion =
    std::function<void(bool ok, const std::vector<ChallengeRecordInfo>& records)>;
using PXInviteChallengeCompletion = std::function<void(bool ok, const InviteChallengeInfo& info)>;
using PXAcceptChallengeCompletion = std::function<void(bool ok, const AcceptChallengeInfo& info)>;
using PXSubmitScoreCompletion = std::function<void(bool ok, const SubmitScoreInfo& info, int extra)>;
using PXChallengeRecordCompletion = std::function<void(bool ok, const ChallengeRecordInfo& record)>;
using PXRecommendedTargetsCompletion =
    std::function<void(bool ok, const std::vector<RecommendedTargetInfo>& targets)>;
using PXRecommendGameListCompletion = std::function<void(bool ok, const std::vector<RecommendGame>& games)>;
using PXAdsDataCompletion = std::function<void(bool ok, const PXAdsData& data)>;
using PXRemoteTimeCompletion = std::function<void(bool ok, const RemoteTime& time)>;
using PXLoadURLImageCompletion =
    std::function<void(bool ok, const std::string& localPath, const std::string& url)>;
// What a purchase's success gives the player. It runs on the game thread when the success comes,
// before the screen's completion (if that has not been answered by the time-out yet), so it must
// refer to no screen: only to the player's progress, by value.
using PXGrant = std::function<void()>;
using PXInviteChallengeGrant = std::function<void(const InviteChallengeInfo& info)>;
using PXAcceptChallengeGrant = std::function<void(const AcceptChallengeInfo& info)>;
