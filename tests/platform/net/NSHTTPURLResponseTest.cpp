/*
 * Tests how NSHTTPURLResponse derives its expected length, MIME type, text encoding and header
 * lookups from parsed header lines, and that HTTPHeaderFields refuses malformed lines.
 * responseWith passes each line through HTTPHeaderFields::addLine, so a refused line fails the
 * test, then builds a status 200 HTTP/1.1 response from the fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/net/NSHTTPURLResponse.h"

namespace {

Ref<NSHTTPURLResponse> responseWith(const std::vector<const char*>& lines) {
    HTTPHeaderFields fields;
    for (const char* line : lines) EXPECT_TRUE(fields.addLine(line)) << line;
    return make<NSHTTPURLResponse>(NSURL::URLWithString("https://example.test/p.zip"), 200, NSString("HTTP/1.1"), fields);
}

struct LengthCase {
    std::vector<const char*> lines;
    std::int64_t expected;
};

class ExpectedLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ExpectedLength, ComesFromAPlainContentLengthOnly) {
    EXPECT_EQ(responseWith(GetParam().lines)->expectedContentLength(), GetParam().expected);
}

// Only a plain non-negative decimal number counts as a length. The field name may be lowercase and
// the value may carry spaces ("  0 " gives 0). A chunked Transfer-Encoding overrides
// Content-Length, and a negative value or trailing text gives NSURLResponseUnknownLength.
INSTANTIATE_TEST_SUITE_P(
    Fields, ExpectedLength,
    ::testing::Values(LengthCase{{"Content-Length: 1234"}, 1234},
                      LengthCase{{"content-length:  0 "}, 0},
                      LengthCase{{}, NSURLResponseUnknownLength},
                      LengthCase{{"Content-Length: 12", "Transfer-Encoding: chunked"}, NSURLResponseUnknownLength},
                      LengthCase{{"Content-Length: -5"}, NSURLResponseUnknownLength},
                      LengthCase{{"Content-Length: 12abc"}, NSURLResponseUnknownLength}));

TEST(NSHTTPURLResponse, MIMETypeAndEncodingComeFromContentType) {
    // The type and the parameter name are mixed case and the charset is quoted; the expected
    // values are lowercase with the quotes removed.
    auto response = responseWith({"Content-Type: Text/HTML; Charset=\"UTF-8\""});
    EXPECT_EQ(response->MIMEType(), std::optional<NSString>("text/html"));
    EXPECT_EQ(response->textEncodingName(), std::optional<NSString>("utf-8"));
    EXPECT_EQ(response->statusCode(), 200);
    EXPECT_EQ(response->HTTPVersion().UTF8String(), "HTTP/1.1");
}

TEST(NSHTTPURLResponse, WithoutContentTypeThereIsNoMIMEType) {
    auto response = responseWith({"Server: test"});
    EXPECT_FALSE(response->MIMEType());
    EXPECT_FALSE(response->textEncodingName());
}

TEST(NSHTTPURLResponse, RepeatedFieldsJoinAndLookupIgnoresCase) {
    // The two cookie lines differ only in case and are joined with ", " in arrival order. X-Empty
    // keeps an empty value, which differs from an absent field. That leaves two entries.
    auto response = responseWith({"Set-Cookie: a=1", "set-cookie: b=2", "X-Empty:"});
    EXPECT_EQ(response->valueForHTTPHeaderField("SET-COOKIE"), std::optional<NSString>("a=1, b=2"));
    EXPECT_EQ(response->valueForHTTPHeaderField("x-empty"), std::optional<NSString>(""));
    EXPECT_EQ(response->allHeaderFields().size(), 2u);
}

TEST(HTTPHeaderFields, LinesThatAreNotFieldsAreRefused) {
    HTTPHeaderFields fields;
    // The three lines have no colon, an empty name, and a space inside the name; a refused line
    // adds nothing, so fields stays empty.
    EXPECT_FALSE(fields.addLine("no colon here"));
    EXPECT_FALSE(fields.addLine(": no name"));
    EXPECT_FALSE(fields.addLine("Bad Name: value"));
    EXPECT_TRUE(fields.empty());
}

}  // namespace
