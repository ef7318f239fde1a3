#pragma once
// Local notifications. This platform schedules reward notices through the online platform
// instead, so these operations do nothing.
#include <string>

class TovaIosAndroid {
public:
    static TovaIosAndroid* getInstance();

    static void clearBadgeNum();
    // Calls clearBadgeNum().
    static void stopAllLocalPush();
    static void pushLocalNotificationForOnce(int seconds, const std::string& key, const std::string& title,
                                             const std::string& body, const std::string& action);

private:
    TovaIosAndroid() = default;
};
