/*
 * Checks GetModuleFileNameA and GetCurrentDirectoryA against the running test program and a
 * temporary directory. It covers the full absolute path of the program, cutting to the buffer with
 * the buffer size returned, refusal of other module handles and of an empty buffer, and the size
 * needed when the directory does not fit.
 */
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(GetModuleFileNameTest, NamesTheRunningProgramByItsFullPath)
{
    char path[4096];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(length, strlen(path));
    EXPECT_EQ(path[0], '/');
    std::string name(path);
    // The test executable must be named module_test for this check to pass.
    EXPECT_EQ(name.substr(name.rfind('/') + 1), "module_test");
    struct stat info;
    ASSERT_EQ(stat(path, &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST(GetModuleFileNameTest, CutsAPathThatDoesNotFitAndSaysSo)
{
    char full[4096];
    DWORD length = GetModuleFileNameA(NULL, full, sizeof full);
    ASSERT_GT(length, 8u);
    char cut[8];
    memset(cut, 'x', sizeof cut);
    // An 8-byte buffer takes 7 characters and a terminator, and the call returns 8. Filling with
    // 'x' beforehand makes std::string(cut) run past the end if the terminator was not written.
    EXPECT_EQ(GetModuleFileNameA(NULL, cut, sizeof cut), (DWORD)sizeof cut);
    EXPECT_EQ(std::string(cut), std::string(full, 7));
}

TEST(GetModuleFileNameTest, RefusesOtherModulesAndNoBuffer)
{
    char path[64];
    EXPECT_EQ(GetModuleFileNameA((HMODULE)path, path, sizeof path), 0u);
    EXPECT_EQ(GetModuleFileNameA(NULL, path, 0), 0u);
}

TEST(GetCurrentDirectoryTest, NamesTheWorkingDirectoryOrTheSizeItNeeds)
{
    TempDir dir;
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    char real[4096];
    ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);

    char path[4096];
    DWORD length = GetCurrentDirectoryA(sizeof path, path);
    char small[4];
    // With a buffer of 4, the call returns the length plus 1 for the terminator. On success it
    // returns the length without it.
    DWORD needed = GetCurrentDirectoryA(sizeof small, small);
    // The directory is restored before any assertion, so a failure cannot leave the process inside
    // the directory that TempDir removes.
    ASSERT_EQ(chdir(saved), 0);

    // The comparison is with realpath because the temporary directory's path may pass through a
    // symbolic link.
    EXPECT_STREQ(path, real);
    EXPECT_EQ(length, strlen(real));
    EXPECT_EQ(needed, strlen(real) + 1);
}

}  // namespace
