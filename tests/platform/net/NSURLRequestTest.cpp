/*
 * Tests the settings an NSURLRequest gets by default or when given, how NSMutableURLRequest edits
 * header fields, and what its copy keeps. The url helper wraps NSURL::URLWithString, and requests
 * are built from the raw pointer through get().
 */
#include <gtest/gtest.h>

#include "platform/net/NSMutableURLRequest.h"

namespace {

Ref<NSURL> url(const char* text) { return NSURL::URLWithString(text); }

TEST(NSURLRequest, DefaultsAreGetProtocolCachePolicyAndSixtySeconds) {
    auto request = NSURLRequest::requestWithURL(url("https://example.test/package/velmopixo.zip").get());
    EXPECT_EQ(request->URL()->absoluteString().UTF8String(), "https://example.test/package/velmopixo.zip");
    EXPECT_EQ(request->HTTPMethod().UTF8String(), "GET");
    EXPECT_EQ(request->cachePolicy(), NSURLRequestCachePolicy::UseProtocolCachePolicy);
    EXPECT_EQ(request->timeoutInterval(), 60.0);
    EXPECT_TRUE(request->allHTTPHeaderFields().empty());
}

TEST(NSURLRequest, GivenPolicyAndTimeoutAreKept) {
    auto request = NSURLRequest::requestWithURL(url("https://example.test/").get(),
                                                NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData, 12.5);
    EXPECT_EQ(request->cachePolicy(), NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    EXPECT_EQ(request->timeoutInterval(), 12.5);
}

// setValue replaces the value and addValue appends with ", ". The stored name keeps the first
// spelling, so "Range" is still found by count after it was set as "range".
TEST(NSMutableURLRequest, HeaderFieldsCompareWithoutCaseAndKeepTheFirstSpelling) {
    auto request = NSMutableURLRequest::requestWithURL(url("https://example.test/").get());
    request->setValue("bytes=0-", "Range");
    request->setValue("bytes=10-", "range");
    request->addValue("gzip", "Accept-Encoding");
    request->addValue("br", "accept-encoding");
    EXPECT_EQ(request->valueForHTTPHeaderField("RANGE"), std::optional<NSString>("bytes=10-"));
    EXPECT_EQ(request->valueForHTTPHeaderField("Accept-Encoding"), std::optional<NSString>("gzip, br"));
    EXPECT_EQ(request->allHTTPHeaderFields().size(), 2u);
    EXPECT_EQ(request->allHTTPHeaderFields().count("Range"), 1u);
    // Setting an empty value removes the field, so the lookup yields no value at all rather than
    // an empty string.
    request->setValue("", "RANGE");
    EXPECT_FALSE(request->valueForHTTPHeaderField("Range"));
}

// The copy is taken after the method and header are set; the later changes to URL and header must
// not reach it.
TEST(NSMutableURLRequest, CopyIsImmutableAndStopsFollowingTheOriginal) {
    auto request = NSMutableURLRequest::requestWithURL(url("https://example.test/a").get());
    request->setHTTPMethod("HEAD");
    request->setValue("1", "X-Test");
    Ref<NSObject> copied = request->copy();
    request->setURL(url("https://example.test/b").get());
    request->setValue("2", "X-Test");
    // isMemberOfClass checks the exact class, so a mutable copy would fail here; the static_cast
    // below relies on this ASSERT.
    ASSERT_TRUE(copied->isMemberOfClass(NSURLRequest::staticClass()));
    auto* copy = static_cast<NSURLRequest*>(copied.get());
    EXPECT_EQ(copy->URL()->absoluteString().UTF8String(), "https://example.test/a");
    EXPECT_EQ(copy->HTTPMethod().UTF8String(), "HEAD");
    EXPECT_EQ(copy->valueForHTTPHeaderField("x-test"), std::optional<NSString>("1"));
}

}  // namespace
