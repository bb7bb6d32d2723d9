// Linked with --wrap=dlopen --wrap=dlclose: every call of this program's own
// objects reaches these first.
#include "tests/support/loader_calls.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

extern "C" void *__real_dlopen(const char *file, int mode);
extern "C" int __real_dlclose(void *handle);

namespace {

struct Books {
    std::mutex mutex;
    std::map<std::string, qvtest::LoaderCalls> byName;
    std::map<void *, std::string> names; // handle -> the name it was opened by
};

// Reached from load-time initializers too, before any other static is built.
Books &TheBooks()
{
    static Books *books = new Books;
    return *books;
}

} // namespace

extern "C" void *__wrap_dlopen(const char *file, int mode)
{
    void *handle = __real_dlopen(file, mode);
    Books &books = TheBooks();
    std::lock_guard<std::mutex> lock(books.mutex);
    // By the file's own name: the host form opens it by its path beside the
    // library, the device form by the bare name.
    std::string name = file != nullptr ? file : "";
    name = name.substr(name.rfind('/') + 1);
    qvtest::LoaderCalls &calls = books.byName[name];
    if (handle == nullptr) {
        ++calls.failedOpens;
    } else {
        ++calls.opens;
        books.names[handle] = name;
    }
    return handle;
}

extern "C" int __wrap_dlclose(void *handle)
{
    {
        Books &books = TheBooks();
        std::lock_guard<std::mutex> lock(books.mutex);
        auto it = books.names.find(handle);
        ++books.byName[it != books.names.end() ? it->second : std::string()].closes;
    }
    return __real_dlclose(handle);
}

namespace qvtest {

LoaderCalls LoaderCallsFor(const std::string &name)
{
    Books &books = TheBooks();
    std::lock_guard<std::mutex> lock(books.mutex);
    auto it = books.byName.find(name);
    return it != books.byName.end() ? it->second : LoaderCalls {};
}

void ResetLoaderCalls()
{
    Books &books = TheBooks();
    std::lock_guard<std::mutex> lock(books.mutex);
    books.byName.clear();
}

} // namespace qvtest
