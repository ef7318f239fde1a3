#pragma once
// The reference for reading XML data files: expat with empty call-backs, doing what the game's
// reader does around the parse. One parser is made once and reset for each file, and each file is
// read straight into expat's own buffer in one read of its size, so the reference copies no byte
// the reader does not copy either.
#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace bench {

class ExpatReference {
public:
    ExpatReference() : parser_(XML_ParserCreate("UTF-8")) {}
    ~ExpatReference() {
        if (parser_) XML_ParserFree(parser_);
    }
    ExpatReference(const ExpatReference&) = delete;
    ExpatReference& operator=(const ExpatReference&) = delete;

    // Opens, sizes, reads and parses one file; false when it cannot be read or is not well-formed.
    bool parseFile(const std::string& path) {
        if (!parser_ || !XML_ParserReset(parser_, "UTF-8")) return false;
        XML_SetElementHandler(parser_, noStart, noEnd);
        XML_SetCharacterDataHandler(parser_, noText);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        bool ok = ::fstat(fd, &st) == 0 && st.st_size > 0;
        if (ok) {
            const int size = int(st.st_size);
            void* buffer = XML_GetBuffer(parser_, size);
            ok = buffer && ::read(fd, buffer, size_t(size)) == st.st_size &&
                 XML_ParseBuffer(parser_, size, 1) == XML_STATUS_OK;
        }
        ::close(fd);
        return ok;
    }

private:
    static void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
    static void XMLCALL noEnd(void*, const XML_Char*) {}
    static void XMLCALL noText(void*, const XML_Char*, int) {}

    XML_Parser parser_;
};

}  // namespace bench
