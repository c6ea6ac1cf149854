/*
 * Substitutes the server's public base address, plain or percent-encoded, into stored text for
 * ApiContext::expandLinks.
 */
#include "ApiContext.h"

#include "TextRules.h"

namespace backoffice {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // Searching resumes after the inserted text, so a replacement that contains the placeholder is
    // not expanded again.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

}  // namespace

std::string ApiContext::expandLinks(std::string text) const {
    replaceAll(text, "${base_pct}", TextRules::percentEncode(baseUrl));
    replaceAll(text, "${base}", baseUrl);
    return text;
}

}  // namespace backoffice
