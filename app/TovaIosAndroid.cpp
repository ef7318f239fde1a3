/*
 * Local notification calls that have no effect: the badge reset and the one-time push are empty,
 * and stopping all pushes only calls the badge reset.
 */
#include "app/TovaIosAndroid.h"

TovaIosAndroid* TovaIosAndroid::getInstance() {
    static TovaIosAndroid instance;
    return &instance;
}

void TovaIosAndroid::clearBadgeNum() {}

void TovaIosAndroid::stopAllLocalPush() { clearBadgeNum(); }

void TovaIosAndroid::pushLocalNotificationForOnce(int, const std::string&, const std::string&, const std::string&,
                                                  const std::string&) {}
