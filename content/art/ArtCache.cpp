#include "content/art/ArtCache.h"

#include <atomic>
#include <vector>

namespace content::art {

namespace {

std::atomic<std::uint64_t> drawn{0};

struct Shelves {
    std::mutex mutex;
    std::vector<detail::Shelf*> all;
};

Shelves& AllShelves()
{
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
