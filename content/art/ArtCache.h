#pragma once
// What the art code has drawn, kept for the process and shared by every art file, and the
// threads that draw it. A piece is keyed by what it was made from and drawn once, even when
// several threads ask for it at once: the first to ask draws it, the others wait for it. A
// drawing that throws is not kept, so the next ask tries again and meets the same error.
// Pictures are also kept on disk for later runs (KeptSprite, KeptTexture).

#include "Game/RCUtilities.h"

#include "uikit/Raster.h"

#include "engine/core/WorkerPool.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace content::art {

// The threads the machines' art is drawn on while a loading screen shows.
engine::WorkerPool& Painters();
// Jobs that each ask the art code for a few pieces, so that they are kept when the main
// thread asks for them.
using ArtJobs = std::vector<std::function<void()>>;

// Drops everything kept, so that the next asks draw again (tests and benchmarks that start
// from nothing). Not while anything is being drawn.
void ForgetDrawnArt();
// Pieces drawn (not found kept) since the process started.
std::uint64_t DrawnCount();
// Every picture kept, with the key of the piece it belongs to (a piece of several frames gives
// each of them); for tests and tools that compare what was drawn.
using PictureVisitor = std::function<void(const std::string& key, const engine::Texture& picture)>;
void ForEachKeptPicture(const PictureVisitor& visit);

namespace detail {

// The picture of `key` read back from the cache folder, else made by `make` and written there.
std::shared_ptr<engine::Texture> OnDisk(const std::string& key, const std::string& name,
                                        const std::function<uikit::raster::Image()>& make);

// The pictures in what the shelves keep.
void PicturesOf(const std::string& key, const std::shared_ptr<engine::Texture>& picture, const PictureVisitor& visit);
void PicturesOf(const std::string& key, const std::shared_ptr<engine::Sprite>& sprite, const PictureVisitor& visit);
void PicturesOf(const std::string& key, const RCAnimationData& animation, const PictureVisitor& visit);
// Anything else kept has none.
template <typename T> void PicturesOf(const std::string&, const T&, const PictureVisitor&) { }

struct Shelf {
    virtual void Clear() = 0;
    virtual void Visit(const PictureVisitor& visit) = 0;

protected:
    ~Shelf() = default;
};
void Register(Shelf& shelf);
void CountDrawn();

template <typename T> struct TypedShelf final : Shelf {
    std::mutex mutex;
    std::map<std::string, std::shared_future<T>> made;

    static TypedShelf& Instance()
    {
        // Never destroyed: art may still be asked for while the process exits.
        static TypedShelf* shelf = [] {
            auto* s = new TypedShelf;
            Register(*s);
            return s;
        }();
        return *shelf;
    }
    void Clear() override
    {
        std::lock_guard lock(mutex);
        made.clear();
    }
    void Visit(const PictureVisitor& visit) override
    {
        std::lock_guard lock(mutex);
        for (const auto& [key, piece] : made)
            if (piece.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                PicturesOf(key, piece.get(), visit);
    }
};

} // namespace detail

// The piece `key` on `shelf` (one per art file, so that their keys never meet), made by
// `make` when it is not kept yet.
template <typename T, typename Make> T Kept(const char* shelf, const std::string& key, Make make)
{
    auto& store = detail::TypedShelf<T>::Instance();
    const std::string name = std::string(shelf) + "/" + key;
    std::promise<T> promise;
    {
        std::unique_lock lock(store.mutex);
        if (auto found = store.made.find(name); found != store.made.end()) {
            std::shared_future<T> made = found->second;
            lock.unlock();
            return made.get();
        }
        store.made.emplace(name, promise.get_future().share());
    }
    try {
        T value = make();
        detail::CountDrawn();
        promise.set_value(value);
        return value;
    } catch (...) {
        {
            std::lock_guard lock(store.mutex);
            store.made.erase(name);
        }
        promise.set_exception(std::current_exception());
        throw;
    }
}

// A picture made by `make` once: kept in memory for the process (as Kept, on `shelf`) and on
// disk for later runs, as a PNG file in the cache folder named after the shelf and key. The
// file is only a cache: one that is missing, damaged or not a regular file is drawn anew and
// written again, and one that cannot be written is simply not kept. Raise ArtVersion
// (ArtCache.cpp) when a drawing changes.
template <typename Make>
std::shared_ptr<engine::Texture> KeptTexture(const char* shelf, const std::string& key, const std::string& name, Make make)
{
    return Kept<std::shared_ptr<engine::Texture>>(shelf, key, [&] {
        return detail::OnDisk(std::string(shelf) + "/" + key, name, make);
    });
}
template <typename Make>
std::shared_ptr<engine::Sprite> KeptSprite(const char* shelf, const std::string& key, const std::string& name, Make make)
{
    return Kept<std::shared_ptr<engine::Sprite>>(shelf, key, [&] {
        auto sprite = engine::Sprite::Create(detail::OnDisk(std::string(shelf) + "/" + key, name, make));
        sprite->name(name);
        return sprite;
    });
}

} // namespace content::art
