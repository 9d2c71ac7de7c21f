// A library named like libcurl that has none of its functions: what a damaged or foreign
// libcurl.so.4 looks like to the program.
extern "C" int orvalin_broken_libcurl_marker() {
    return 4;
}
