/*
 * Holds the process-wide side of the art cache: a registry of the shelves that keep drawn pieces,
 * the count of pieces drawn, the painter threads and the PNG files on disk. A shelf registers
 * itself on first use, and clearing or visiting then walks the registry. When memory has no
 * picture, OnDisk tries the file named by a hash of the key, and only then draws and writes it.
 * Locks are taken registry first, then shelf.
 */
#include "content/art/ArtCache.h"

#include "engine/device/Application.h"
#include "engine/device/ScreenCapture.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace content::art {

namespace {

std::atomic<std::uint64_t> drawn{0};

// Raise when a drawing changes, so that no run reads a picture an older drawing made.
constexpr std::uint32_t ArtVersion = 5;

std::filesystem::path CacheFile(const std::string& key)
{
    // FNV-1a: stable across runs and builds, unlike std::hash.
    std::uint64_t h = 1469598103934665603ull;
    // The version is hashed along with the key, so raising it gives each picture a new file name
    // and the older files are no longer looked up.
    for (unsigned char c : key + "#" + std::to_string(ArtVersion))
        h = (h ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(h));
    return std::filesystem::path(engine::Application::temporaryCachePath()) / "art" / name;
}

std::shared_ptr<engine::Texture> ReadCached(const std::filesystem::path& file, const std::string& name)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return nullptr;
    std::string why;
    return engine::Texture::LoadPng(file.string(), why, name);
}

void WriteCached(const std::filesystem::path& file, const engine::Texture& texture)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!error)
        engine::ScreenCapture::SaveAsPng(texture, file.string()); // written aside and moved into place
}

struct Shelves {
    std::mutex mutex;
    std::vector<detail::Shelf*> all;
};

Shelves& AllShelves()
{
    // Never destroyed, like the shelves it points to, so that a shelf can still register while
    // statics are torn down.
    static auto* shelves = new Shelves;
    return *shelves;
}

} // namespace

engine::WorkerPool& Painters()
{
    static engine::WorkerPool pool(engine::WorkerPool::DefaultThreads());
    return pool;
}

void ForgetDrawnArt()
{
    Shelves& shelves = AllShelves();
    std::lock_guard lock(shelves.mutex);
    for (detail::Shelf* shelf : shelves.all)
        shelf->Clear();
}

std::uint64_t DrawnCount() { return drawn.load(); }

// The visitor runs with the registry and shelf locks held, so it must not ask for art itself: a
// piece on the shelf being visited would need a lock this thread already has.
void ForEachKeptPicture(const PictureVisitor& visit)
{
    Shelves& shelves = AllShelves();
    std::lock_guard lock(shelves.mutex);
    for (detail::Shelf* shelf : shelves.all)
        shelf->Visit(visit);
}

namespace detail {

void Register(Shelf& shelf)
{
    Shelves& shelves = AllShelves();
    std::lock_guard lock(shelves.mutex);
    shelves.all.push_back(&shelf);
}

void CountDrawn() { ++drawn; }

std::shared_ptr<engine::Texture> OnDisk(const std::string& key, const std::string& name,
                                        const std::function<uikit::raster::Image()>& make)
{
    const auto file = CacheFile(key);
    auto texture = ReadCached(file, name);
    if (!texture) {
        // If `make` throws, nothing is written and the exception passes on to Kept, which drops
        // the entry.
        texture = make().ToTexture(name);
        WriteCached(file, *texture);
    }
    return texture;
}

void PicturesOf(const std::string& key, const std::shared_ptr<engine::Texture>& picture, const PictureVisitor& visit)
{
    if (picture)
        visit(key, *picture);
}

void PicturesOf(const std::string& key, const std::shared_ptr<engine::Sprite>& sprite, const PictureVisitor& visit)
{
    if (sprite)
        PicturesOf(key, sprite->texture(), visit);
}

void PicturesOf(const std::string& key, const RCAnimationData& animation, const PictureVisitor& visit)
{
    for (std::size_t i = 0; i < animation.frames.size(); ++i)
        PicturesOf(key + "#" + std::to_string(i), animation.frames[i], visit);
}

} // namespace detail

} // namespace content::art
