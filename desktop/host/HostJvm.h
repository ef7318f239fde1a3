#pragma once
// The Java VM the host embeds, with the activity stand-in on its class path and the folder of
// libMarbleRush.so as its library path: the stand-in loads that library itself, which gives the
// one instance the host links (a process has one VM; the VM is shared by all its users).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

struct JvmSettings {
    std::string classPath;   // folder of the compiled stand-in classes
    std::string libraryDir;  // folder of libMarbleRush.so
    std::vector<std::string> extraOptions;  // more VM options, e.g. "-Xcheck:jni"
};

struct ActivitySettings {
    std::string dataDir;
    std::string language = "en";  // what the device reports
    int answerDelayFrames = 12;   // a fifth of a second at 60 Hz
    int videoFrames = 120;        // a rewarded video plays two seconds
    std::string scenario;         // platform scenario; "" = what platform.properties says
};

class HostJvm {
public:
    // Creates the VM (once per process) and hands it to the engine's JNI facility; false, with
    // the reason in `error`, when it cannot be made or the stand-in cannot be loaded.
    static bool start(const JvmSettings& settings, std::string& error);
    static bool isStarted();

    // Makes the activity answer with its simulated platform. Game thread.
    static bool startActivity(const ActivitySettings& settings, std::string& error);
    // Before stepping frame `frame`: answers due by then reach the game first.
    static void advanceFrame(uint64_t frame);
    static void deliverPush(const std::string& type, const std::string& value);
    static void setDeviceLanguage(const std::string& language);
    // How the platform answers rankings, rewards and rules from now on; false for an unknown name.
    static bool setPlatformScenario(const std::string& name);
    static std::string lastAnswerThread();
    // Every call into the activity, as "<JavaMethod> <arguments...>", goes to `sink` (on the
    // calling thread); an empty sink stops it.
    static void traceCalls(std::function<void(const std::string&)> sink);
    // Saves the platform's state and stops its answer thread.
    static void stopActivity();
};

// "<language>" as the device reports it: "zh" becomes "zh-CN".
std::string deviceLanguage(const std::string& option);

}  // namespace desktop
