#include "platform/MemoryPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_OWN_ALLOCATOR 1
#endif
#endif

// A full-screen picture, freed after one render, is still the process's for
// the next one: it came from the heap, not a mapping of its own, and freeing
// it gave nothing back to the system.
TEST(MemoryPolicy, AFreedScreenPictureStaysForTheNextRender)
{
#ifdef VELMORA_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator keeps its own policy";
#else
    KeepFreedMemoryForReuse();
    constexpr std::size_t kPicture = 1920u * 1080u * 4u;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void* picture = std::malloc(kPicture);
    ASSERT_NE(picture, nullptr);
    std::memset(picture, 1, kPicture);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
    std::free(picture);
    EXPECT_GE(mallinfo2().fordblks, kPicture);
#endif
}

// The heap grown for the start is the heap's own, free and kept: a picture
// taken after it comes out of it, not out of a mapping or a further growth.
TEST(MemoryPolicy, TheHeapGrownForTheStartServesTheFirstPictures)
{
#ifdef VELMORA_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator keeps its own policy";
#else
    KeepFreedMemoryForReuse();
    constexpr std::size_t kGrown = 64u << 20;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    GrowHeapInLargePages(kGrown);
    const struct mallinfo2 grown = mallinfo2();
    EXPECT_EQ(grown.hblkhd, mappedBefore);
    EXPECT_GE(grown.fordblks, kGrown);
    constexpr std::size_t kPicture = 1920u * 1080u * 4u;
    void* picture = std::malloc(kPicture);
    ASSERT_NE(picture, nullptr);
    std::memset(picture, 1, kPicture);
    EXPECT_EQ(mallinfo2().arena, grown.arena);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
    std::free(picture);
#endif
}
