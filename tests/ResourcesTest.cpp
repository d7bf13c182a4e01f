#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace fs = std::filesystem;
using engine::ResourceError;
using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "dovreth-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        base_ = tmpl;
        root_ = base_ / "root";
        fs::create_directories(root_ / "lessons" / "sub");
        Write("secret.txt", "outside the root");
        Write("root/lessons/lessons.xml", std::string("<a>\r\n\0\xff</a>", 11));
        Write("root/lessons/notes", "no extension");
        Write("root/lessons/a.b.txt", "dotted");
        Write("root/lessons/twice.xml", "x");
        Write("root/lessons/twice.txt", "t");
        Write("root/top.txt", "top");
        Write("root/secret.txt", "inside");
    }
    void TearDown() override { fs::remove_all(base_); }

    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream out(base_ / rel, std::ios::binary);
        out << bytes;
    }

    std::string ErrorOf(const std::string& path) {
        try {
            Resources(root_.string()).LoadText(path);
        } catch (const ResourceError& e) {
            return e.what();
        }
        return "no error";
    }

    fs::path base_;
    fs::path root_;
};

}  // namespace

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionExactly) {
    Resources res(root_.string());
    EXPECT_EQ(res.LoadText("lessons/lessons"), std::string("<a>\r\n\0\xff</a>", 11));
    EXPECT_EQ(res.LoadText("lessons/notes"), "no extension");
    EXPECT_EQ(res.LoadText("lessons/a.b"), "dotted");
    EXPECT_EQ(res.LoadText("top"), "top");
    EXPECT_TRUE(res.Exists("lessons/lessons"));
    EXPECT_FALSE(res.Exists("lessons/a"));
    EXPECT_FALSE(res.Exists("lessons/sub"));  // a folder is not a document
    EXPECT_EQ(res.FilePath("lessons/lessons"), (root_ / "lessons" / "lessons.xml").string());
}

TEST_F(ResourcesTest, MissingAndAmbiguousNameThePath) {
    EXPECT_EQ(ErrorOf("lessons/missing"), "Resource not found: lessons/missing");
    EXPECT_EQ(ErrorOf("nofolder/x"), "Resource not found: nofolder/x");
    EXPECT_EQ(ErrorOf("lessons/a"), "Resource not found: lessons/a");
    EXPECT_EQ(ErrorOf("lessons/lessons.xml"), "Resource not found: lessons/lessons.xml");
    EXPECT_EQ(ErrorOf("lessons/twice"), "Ambiguous resource lessons/twice: twice.txt, twice.xml");
    EXPECT_TRUE(Resources(root_.string()).Exists("lessons/twice"));
}

TEST_F(ResourcesTest, PathsCannotLeaveTheRoot) {
    const std::string bad[] = {
        "../secret",
        "lessons/../../secret",
        "lessons/..",
        (base_ / "secret").string(),
        "/secret",
        "lessons\\lessons",
        std::string("secret\0.txt", 11),
        "",
        "lessons//lessons",
        "./secret",
        "lessons/",
    };
    Resources res(root_.string());
    for (const std::string& path : bad) {
        EXPECT_THROW(res.LoadText(path), ResourceError) << path;
        EXPECT_FALSE(res.Exists(path)) << path;
        EXPECT_THROW(res.FilePath(path), ResourceError) << path;
        if (!path.empty()) {
            EXPECT_THROW(res.ListFolder(path), ResourceError) << path;
        }
    }
    EXPECT_EQ(res.LoadText("secret"), "inside");
}

TEST_F(ResourcesTest, ListFolderInByteOrderSkippingHiddenAndFolders) {
    fs::create_directories(root_ / "set" / "folder.xml");
    for (const char* name : {"a.xml", "B.xml", "_x.txt", "01-x.xml", "~z", "b.c.xml", ".hidden.xml", ".DS_Store"}) {
        Write(std::string("root/set/") + name, name);
    }
    Resources res(root_.string());
    EXPECT_EQ(res.ListFolder("set"), (std::vector<std::string>{"01-x", "B", "_x", "a", "b.c", "~z"}));
    EXPECT_EQ(res.ListFolder(""), (std::vector<std::string>{"secret", "top"}));
    EXPECT_TRUE(res.ListFolder("lessons/sub").empty());
    for (const std::string& name : res.ListFolder("set")) EXPECT_NO_THROW(res.LoadText("set/" + name)) << name;
}

TEST_F(ResourcesTest, ListFolderErrors) {
    Resources res(root_.string());
    try {
        res.ListFolder("lessons");
        ADD_FAILURE() << "duplicate name accepted";
    } catch (const ResourceError& e) {
        EXPECT_STREQ(e.what(), "Ambiguous resource lessons/twice: twice.txt, twice.xml");
    }
    EXPECT_THROW(res.ListFolder("nowhere"), ResourceError);
    EXPECT_THROW(res.ListFolder("top.txt"), ResourceError);
}
