package com.mintleaf.desktop;

/**
 * Where the simulated platform sends its answers and notices: on the app, the native entry
 * points of the activity; in checks, a recorder. Called on the answer thread.
 */
public interface PlatformAnswers {
    void otherUserInfo(int id, boolean ok, String json);
    void consumeCredit(int id, boolean ok, String text);
    void setUserKV(int id, boolean ok, String text);
    void getUserKV(int id, boolean ok, String text);
    void isUsedFreeRevive(int id, boolean ok, String json);
    void markFreeReviveUsed(int id, boolean ok, String json);
    void refreshUserBrief(int id, boolean ok, String json);
    void rankList(int id, boolean ok, boolean flag, String json);
    void drawRankReward(int id, boolean ok, String json);
    void rankingAward(int id, boolean ok, String json);
    void rankingBetterAward(int id, boolean ok, boolean flag, String json);
    void takeAwardsAndGetRankingList(int id, boolean ok, String json);
    void challengeRecordList(int id, boolean ok, String json);
    void inviteChallenge(int id, boolean ok, String json);
    void acceptChallenge(int id, boolean ok, String json);
    void submitScore(int id, boolean ok, String json, int extra);
    void challengeRecord(int id, boolean ok, String json);
    void recommendedTargets(int id, boolean ok, String json);
    void shareToSocial(int id, boolean ok);
    void shareToOneSocial(int id, boolean ok);
    void sharePicture(int id, boolean ok);
    void recommendGameList(int id, boolean ok, String json);
    void ad(int id, boolean ok, String json);
    void loadURLImage(int id, boolean ok, String localPath, String url);
    void remoteTime(int id, boolean ok, String json);

    void closeUserCenter();
    void loginStateChanged(int state);
    void creditChanged(int credit);
    void closeLBSByChallenge(int value);
    void shakeFindUser(String text);
    void defaultPageAcceptedChallenge(String json);
    void defaultPageInvitedChallenge(String json);
    void receivePush(String type, String value);
    void acceptMission();
    void adsEvent(String message);
}
