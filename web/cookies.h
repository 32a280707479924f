#pragma once

// Cookie texts as a Cookie request header holds them: items "name=value" joined by
// "; ".

#include <span>

#include "text/text.h"

namespace veltrano {

// Merges the cookies a response set into the ones kept so far. Both texts lose every
// half-width and full-width space and are written back so; the old text then becomes
// the merged text, which is also returned: the new items in their order, then each old
// item whose name no earlier item has, without the items whose value is "deleted"
// and without repeated items.
Text MergeCookies(Text& oldCookies, Text& newCookies);

// The part of a cookie item before its first "=" (all of it without one), trimmed.
Text CookieName(TextView item);

// Whether an item of the list has the name, compared byte for byte.
bool HasCookieName(std::span<const TextView> items, TextView name);

// The items of the text between separators, each kept only the first time it occurs,
// joined again by the separator.
Text DistinctItems(TextView text, TextView separator);

// The 1-based position of the first item equal to `item`, byte for byte, or -1.
long FindItem(std::span<const TextView> items, TextView item);

}  // namespace veltrano
