// Resources: the packaged, read-only content. A resource path has no extension and uses "/"
// between folders: "lessons/lessons" names lessons/lessons.xml (or lessons/lessons.txt, any
// extension). Two files for one path is an error. A folder's documents are its files, named
// without extension, in byte order of those names.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    Resources() = default;
    explicit Resources(std::string rootDir);
    const std::string& root() const { return root_; }

    // Throws ResourceError when missing, ambiguous or unreadable; the message names the path.
    std::string LoadText(const std::string& path) const;
    bool Exists(const std::string& path) const;
    // Names (without extension) of the folder's files, byte order; ResourceError when the
    // folder is missing, or two files share a name.
    std::vector<std::string> ListFolder(const std::string& folder) const;
    // File system path of a resource (for error messages and tools).
    std::string FilePath(const std::string& path) const;

private:
    std::string root_;
};

}  // namespace engine
