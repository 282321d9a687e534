// Every #include "..." under src/ follows the layer table of src/README.md: a folder includes only
// the folders below it, a core folder never a ui/ folder, and nothing but app/ includes app/.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// From the bottom up; a folder may include its own layer and every layer before it.
constexpr std::string_view kLayers[] = {"platform",    "foundation", "shell", "catalogue",
                                        "productinfo", "partslist",  "app"};

// Headers made by the build rather than kept under src/: the build information (any layer), the
// language-table check of data/ (any layer) and the forms' ui_*.h (ui/ folders and app/ only).
bool isGenerated(std::string_view name, bool formsAllowed)
{
    if (name == "BuildInfo.h" || name == "LanguageTableCheck.h")
        return true;
    return formsAllowed && name.starts_with("ui_") && name.ends_with(".h");
}

std::optional<int> rankOf(std::string_view folder)
{
    const auto *it = std::find(std::begin(kLayers), std::end(kLayers), folder);
    if (it == std::end(kLayers))
        return std::nullopt;
    return int(it - std::begin(kLayers));
}

struct Place {
    int rank = -1;
    bool ui = false;
};

// "catalogue/ui/list/CatalogueView.h" -> catalogue, ui. Null for a path outside the layer folders.
std::optional<Place> placeOf(std::string_view path)
{
    const auto slash = path.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> rank = rankOf(path.substr(0, slash));
    if (!rank)
        return std::nullopt;
    return Place{*rank, path.substr(slash + 1).starts_with("ui/")};
}

// Why `from` (a path below src/) may not include `included`; empty when it may. `sameFolder`:
// the included name is a file beside the including one.
std::string violation(std::string_view from, std::string_view included, bool sameFolder)
{
    const std::optional<Place> own = placeOf(from);
    if (!own)
        return "the file lies outside the layer folders";
    const bool app = own->rank == *rankOf("app");
    if (sameFolder)
        return {};
    if (included.find('/') == std::string_view::npos) {
        if (isGenerated(included, own->ui || app))
            return {};
        return "no such file beside it; name the folder below src/";
    }
    const std::optional<Place> target = placeOf(included);
    if (!target)
        return "not a folder of src/";
    if (app)
        return {};
    if (target->rank == *rankOf("app"))
        return "only app/ includes app/";
    if (target->rank > own->rank)
        return "upward: " + std::string(kLayers[target->rank]) + " lies above " +
               std::string(kLayers[own->rank]);
    if (target->ui && !own->ui)
        return "a core folder includes a ui/ folder";
    return {};
}

TEST(IncludeDirections, TheRuleTellsUpwardFromDownward)
{
    struct Case {
        const char *from;
        const char *included;
        bool allowed;
    };
    const Case cases[] = {
        {"catalogue/Matcher.cpp", "foundation/TextUtils.h", true},
        {"catalogue/Matcher.cpp", "shell/LanguageState.h", true},
        {"catalogue/Matcher.cpp", "productinfo/ProductLookup.h", false},
        {"shell/InterfaceLanguage.cpp", "catalogue/Catalogue.h", false},
        {"catalogue/SearchInput.cpp", "app/AppContext.h", false},
        {"catalogue/ProductList.cpp", "catalogue/ui/list/ProductListModel.h", false},
        {"partslist/ui/PartsListController.cpp", "catalogue/ui/list/CatalogueView.h", true},
        {"partslist/ui/PartsListController.cpp", "foundation/ui/controls/LnkLabel.h", true},
        {"partslist/ui/PartsListController.cpp", "app/MainForm.h", false},
        {"catalogue/ui/list/CatalogueView.cpp", "productinfo/ui/panel/ProductInfoPanel.h", false},
        {"catalogue/ui/list/CatalogueView.cpp", "ui_MainForm.h", true},
        {"catalogue/Catalogue.cpp", "ui_MainForm.h", false},
        {"foundation/FileUtils.cpp", "platform/UserName.h", true},
        {"platform/UserName.cpp", "foundation/FileUtils.h", false},
        {"app/MainForm.cpp", "partslist/ui/PartsListController.h", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(violation(c.from, c.included, false).empty(), c.allowed)
            << c.from << " includes " << c.included;
}

TEST(IncludeDirections, EveryIncludeUnderSrcFollowsTheLayers)
{
    const fs::path src = ORVANTA_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    int files = 0;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        ++files;
        const std::string from = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string included = m[1];
            const bool sameFolder = fs::exists(entry.path().parent_path() / included);
            const std::string why = violation(from, included, sameFolder);
            if (!why.empty())
                ADD_FAILURE() << "src/" << from << ":" << number << ": #include \"" << included
                              << "\": " << why;
        }
    }
    EXPECT_GT(files, 100);
}

} // namespace
