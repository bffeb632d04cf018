// The disk-full suite mounts small file systems of its own. It runs in a mount namespace of its
// own, so nothing it mounts is seen outside or outlives it: the program starts itself again under
// unshare(1), as root with a private mount table, otherwise also in a user namespace where it may
// mount. Where neither is allowed the suite runs as it is and skips what needs a mount.
#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kMarker = "RS_OWN_MOUNTS";

bool unshareWorks(const std::vector<const char*>& prefix)
{
    std::vector<const char*> args(prefix);
    args.push_back("true");
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(args[0], const_cast<char* const*>(args.data()));
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv(kMarker)) {
        const std::vector<const char*> asRoot = {"unshare", "--mount", "--propagation", "private"};
        const std::vector<const char*> asUser = {"unshare", "--user",        "--map-root-user",
                                                 "--mount", "--propagation", "private"};
        for (const auto* prefix : {&asRoot, &asUser}) {
            if ((prefix == &asRoot) != (::geteuid() == 0) || !unshareWorks(*prefix))
                continue;
            ::setenv(kMarker, "1", 1);
            char self[4096] = {};
            if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
                break;
            std::vector<const char*> args(*prefix);
            args.push_back(self);
            for (int i = 1; i < argc; ++i)
                args.push_back(argv[i]);
            args.push_back(nullptr);
            ::execvp(args[0], const_cast<char* const*>(args.data()));
        }
        ::setenv(kMarker, "0", 1);
    }
    rs::test::prepareTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
