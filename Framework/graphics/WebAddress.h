#pragma once
// The one test of what the editor may hand to the platform to open. The
// platforms open whatever they are given, programs and local files included,
// so only http, https and mailto addresses with something after the scheme
// and without spaces, quotes or control characters pass.
bool IsOpenableWebAddress(const char* url);
