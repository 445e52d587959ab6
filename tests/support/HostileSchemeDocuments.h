#pragma once
// Settings documents an import must refuse, each with the words of the reason it gives. Shared
// by the command line's import test and the window's. "Folder" and "Missing" name no content:
// the test makes a folder where the file would be, or no file at all.
#include <QByteArray>

#include <ostream>
#include <string>
#include <vector>

namespace vxtest {

struct HostileCase {
    const char *name;
    QByteArray content; // written to the file
    const char *reason;
};

inline void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.name; }

inline const std::vector<HostileCase> &hostileSchemeDocuments()
{
    static const std::vector<HostileCase> cases{
        {"NotJson", "abc", "not JSON"},
        {"Empty", "", "empty"},
        {"Blank", " \n", "empty"},
        {"Object", R"({"appName":"kAppNameAllKey","keys":[]})", "not a JSON array"},
        {"TruncatedArray", R"([{"appName":"kAppNameAllKey","keys":[{"keyName":)", "not JSON"},
        {"NotUtf8", "[{\"appName\":\"\xff\xfe\"}]", "not UTF-8"},
        {"DeepNesting", QByteArray(100000, '[') + QByteArray(100000, ']'), "not JSON"},
        {"Huge", "[" + QByteArray(17 * 1024 * 1024, ' ') + "]", "larger than 16 MiB"},
        {"Folder", {}, "not a regular file"},
        {"Missing", {}, "does not exist"},
    };
    return cases;
}

inline std::string hostileCaseName(const HostileCase &c) { return c.name; }

} // namespace vxtest
