// The phone, played here: the Java stand-in of the phone's surface plays a session from a cold
// start (tests/phone/sessions/cold-start.txt) in this binary's JVM, on its UI and GL threads.
// The run scores what the same taps score in the desktop host; the revive offer's message box
// reaches the Java shell; a pause in the run and one on the settings dialog come back to the
// picture they left, drawn with a new context; the progress is on disk when the pause returns;
// the back key closes the dialog in front, then finds nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/io/UserDefaultsFormat.h"
#include "engine/jni/Jni.h"
#include "engine/textures/DecodedImage.h"
#include "engine/textures/PngDecoder.h"
#include "tests/phone/PhoneJvm.h"

namespace fs = std::filesystem;

namespace {

#ifndef MR_PHONE_SOURCE_DIR
#define MR_PHONE_SOURCE_DIR "."
#endif

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The score of the last "PXAsyncSubmitScore <id> <score>" call in trace lines; -1 when none.
int submittedScore(const std::vector<std::string>& lines) {
    static const std::regex submit(R"(^\d+ call PXAsyncSubmitScore \d+ (-?\d+)$)");
    int score = -1;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, submit)) score = std::stoi(m[1]);
    }
    return score;
}

eng::DecodedImage picture(const fs::path& path) {
    const std::string bytes = readAll(path);
    eng::DecodedImage image;
    std::string error;
    EXPECT_TRUE(eng::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error))
        << path << ": " << error;
    return image;
}

// The share of pixels that differ by more than a little in any channel.
double differing(const eng::DecodedImage& a, const eng::DecodedImage& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 1.0;
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8) {
                ++n;
                break;
            }
    }
    return double(n) / double(a.rgba.size() / 4);
}

// The first run already has the revive offer, and no video is ever ready: its video button
// brings the message box.
const char* const kReviveAtOnce = "s_tipsRevive=0";

class PhoneSession : public ::testing::Test {
protected:
    PhoneSession() {
        dir_ = fs::temp_directory_path() / ("phone-session-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
    }
    ~PhoneSession() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Plays `script` on the phone stand-in; its events.
    std::vector<std::string> playPhone(const std::string& script, int& status) {
        JNIEnv* env = phonetest::env();
        EXPECT_NE(env, nullptr);
        std::vector<std::string> args = {"--data", (dir_ / "data").string(), "--assets",
                                         std::string(MR_AUTHORED_ASSETS_DIR) + ":" + MR_GENERATED_ASSETS_DIR,
                                         "--script", script, "--out", (dir_ / "out").string(), "--size", "568x320",
                                         "--seed", "11", "--param", kReviveAtOnce, "--platform-scenario",
                                         "video-none", "--events", (dir_ / "events.txt").string()};
        jclass text = env->FindClass("java/lang/String");
        jobjectArray array = env->NewObjectArray(jsize(args.size()), text, nullptr);
        for (size_t i = 0; i < args.size(); ++i) {
            jstring s = eng::Jni::newStringUTF(env, args[i]);
            env->SetObjectArrayElement(array, jsize(i), s);
            env->DeleteLocalRef(s);
        }
        jclass session = env->FindClass("com/mintleaf/phone/PhoneSession");
        EXPECT_NE(session, nullptr);
        jmethodID run = session ? env->GetStaticMethodID(session, "run", "([Ljava/lang/String;)I") : nullptr;
        status = run ? env->CallStaticIntMethod(session, run, array) : -1;
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            status = -1;
        }
        return linesOf(readAll(dir_ / "events.txt"));
    }

    fs::path dir_;
};

#ifdef MR_MARBLERUSH_EXE
// The phone's script as the desktop host plays it: a pause becomes a trip to the background and
// back, the back key and pictures have no desktop form and are left out.
std::string desktopScript(const std::string& phone) {
    std::ostringstream out;
    std::istringstream in(phone);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        long frame = 0;
        std::string command;
        if (!(words >> frame >> command)) continue;
        if (command == "tap") {
            std::string x, y;
            words >> x >> y;
            out << frame << " tap " << x << " " << y << "\n";
        } else if (command == "left" || command == "right" || command == "quit") {
            out << frame << " " << command << "\n";
        } else if (command == "pause") {
            out << frame << " background\n" << frame + 1 << " foreground\n";
        }
    }
    return out.str();
}
#endif

TEST_F(PhoneSession, ColdStartRunWithPausesAndTheBackKey) {
#ifndef MR_PHONE_STAND_IN
    GTEST_SKIP() << "built without the OpenGL ES renderer's EGL library: no phone surface";
#endif
    const std::string script = std::string(MR_PHONE_SOURCE_DIR) + "/sessions/cold-start.txt";
    int status = 0;
    const std::vector<std::string> events = playPhone(script, status);
    ASSERT_EQ(status, 0) << ::testing::PrintToString(events);
    auto has = [&](const std::string& event) {
        for (const std::string& line : events)
            if (line.find(" " + event) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("quit"));

    // A run from the cold start, scored and submitted.
    const int score = submittedScore(events);
    EXPECT_GT(score, 0) << ::testing::PrintToString(events);

    // The revive offer's video button, with no video ready: the message box reached the shell.
    EXPECT_TRUE(has("messagebox Notice: No video is ready yet. Please try again later."))
        << ::testing::PrintToString(events);

    // Both pauses come back to the picture they left, drawn in the new context.
    const fs::path out = dir_ / "out";
    for (const char* where : {"run", "dialog"}) {
        SCOPED_TRACE(where);
        const eng::DecodedImage before = picture(out / (std::string(where) + "-before.png"));
        const eng::DecodedImage after = picture(out / (std::string(where) + "-after.png"));
        EXPECT_EQ(differing(before, after), 0.0);
    }

    // The back key closed the settings dialog: the menu is as it was before the dialog opened
    // (but for the clouds, hills and bubbles that move on it), nothing like the dimmed picture
    // with the dialog; a second back key found nothing to close.
    const eng::DecodedImage menu = picture(out / "menu.png");
    const eng::DecodedImage closed = picture(out / "closed.png");
    const eng::DecodedImage dialog = picture(out / "dialog-before.png");
    EXPECT_GT(differing(menu, dialog), 0.5);
    EXPECT_GT(differing(closed, dialog), 0.5);
    EXPECT_LT(differing(menu, closed), 0.2);
    EXPECT_TRUE(has("backunused"));

    // The pause on the menu after the run: the run's count is on disk (a kill then loses nothing).
    std::map<std::string, std::string> stored;
    ASSERT_TRUE(eng::userdefaults::parse(readAll(out / "paused-2.dat"), stored));
    EXPECT_EQ(stored["s_playNum"], "1");

#ifdef MR_MARBLERUSH_EXE
    // The same taps in the desktop host, with the same seed, score the same.
    std::ofstream(dir_ / "desktop.txt") << desktopScript(readAll(script));
    const std::string command = std::string(MR_MARBLERUSH_EXE) + " --headless --seed 11 --param " + kReviveAtOnce +
                                " --platform-scenario video-none --trace-platform --data-dir " +
                                (dir_ / "desktop-data").string() + " --script " + (dir_ / "desktop.txt").string() +
                                " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string trace;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) trace.append(buffer, n);
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0);
    EXPECT_EQ(submittedScore(linesOf(trace)), score) << trace;
#endif
}

}  // namespace
