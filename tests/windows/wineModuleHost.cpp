// A Windows host for velkora-9.dll, run under Wine: loads the module by name, resolves
// its entries by their plain names, runs the shared job cases through it, also from a
// second thread, unloads it and only then reads the chunks it handed back.
// With --without-gbk it checks a text job in a process whose toolkit finds no "GBK".
// Like a real host it has an application object, so the toolkit looks for plug-ins
// (Qt 4's codecs/qcncodecs4.dll) in the host's folder.

#include "jobCaseData.h"
#include "velkora9.h"
#include "withoutGbk.h"

#include <QtCore/QCoreApplication>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A member function on 32-bit Windows takes its object in ECX.
typedef void(__thiscall *ConstructorFunction)(void *object);

const wchar_t moduleName[] = L"velkora-9.dll";

struct Module
{
    HMODULE handle = nullptr;
    Velkora9InitFunction init = nullptr;
    Velkora9PrintTextDataFunction printTextData = nullptr;
    Velkora9GetSendBufferFunction getSendBuffer = nullptr;
    ConstructorFunction completeConstructor = nullptr;
    ConstructorFunction baseConstructor = nullptr;
};

// One call's answer, kept until the module is gone.
struct Outcome
{
    std::string name;
    int returned;
    QVector<QByteArray> expected;
    QVector<QByteArray> sendList;
};

const QVector<QByteArray> earlierChunks = {QByteArray("earlier"), QByteArray(), QByteArray("\r\n")};

// GetProcAddress answers with a generic function type; the names fix the real ones.
template <typename Function>
Function entry(HMODULE handle, const char *name, std::string &error)
{
    const auto address = reinterpret_cast<void (*)()>(GetProcAddress(handle, name));
    if (!address && error.empty())
        error = "velkora-9.dll has no entry named " + std::string(name) + ".";
    return reinterpret_cast<Function>(address);
}

std::string loadModule(Module &module)
{
    module.handle = LoadLibraryW(moduleName);
    if (!module.handle)
        return "LoadLibrary could not load velkora-9.dll (error " + std::to_string(GetLastError()) + ").";
    std::string error;
    module.getSendBuffer = entry<Velkora9GetSendBufferFunction>(module.handle, "GetSendBuffer", error);
    module.init = entry<Velkora9InitFunction>(module.handle, "Init", error);
    module.completeConstructor = entry<ConstructorFunction>(module.handle, "_ZN8Velkora9C1Ev", error);
    module.baseConstructor = entry<ConstructorFunction>(module.handle, "_ZN8Velkora9C2Ev", error);
    module.printTextData = entry<Velkora9PrintTextDataFunction>(module.handle, "printTextData", error);
    return error;
}

Outcome textOutcome(const Module &module, const jobcases::TextCase &c, const QVector<QByteArray> &before,
                    const std::string &name)
{
    Outcome outcome{name, 0, before + jobcases::expectedSendList(c), before};
    outcome.returned = module.printTextData(jobcases::lineList(c), outcome.sendList);
    return outcome;
}

Outcome imageOutcome(const Module &module, const jobcases::ImageCase &c, const QVector<QByteArray> &before,
                     const std::string &name)
{
    Outcome outcome{name, 0, jobcases::expectedSendList(c), before};
    QImage picture = jobcases::image(c);
    outcome.returned = module.getSendBuffer(picture, outcome.sendList, c.rows, c.width);
    return outcome;
}

struct ThreadJob
{
    const Module *module;
    std::vector<Outcome> outcomes;
};

DWORD WINAPI runTextCasesOnThread(void *parameter)
{
    ThreadJob &job = *static_cast<ThreadJob *>(parameter);
    for (const jobcases::TextCase &c : jobcases::textCases())
        job.outcomes.push_back(textOutcome(*job.module, c, {}, std::string("second thread: ") + c.name));
    return 0;
}

std::string runOnSecondThread(const Module &module, std::vector<Outcome> &outcomes)
{
    ThreadJob job{&module, {}};
    const HANDLE thread = CreateThread(nullptr, 0, runTextCasesOnThread, &job, 0, nullptr);
    if (!thread)
        return "CreateThread failed (error " + std::to_string(GetLastError()) + ").";
    const DWORD waited = WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (waited != WAIT_OBJECT_0)
        return "The second thread did not end.";
    outcomes.insert(outcomes.end(), job.outcomes.begin(), job.outcomes.end());
    return {};
}

std::string constructObject(const Module &module)
{
    unsigned char storage[16] = {0xA5, 0xA5, 0xA5, 0xA5};
    module.completeConstructor(storage);
    module.baseConstructor(storage);
    if (storage[0] != 0xA5)
        return "Constructing a Velkora9 changed the object's storage.";
    return {};
}

std::string unloadModule(Module &module)
{
    if (!FreeLibrary(module.handle))
        return "FreeLibrary failed (error " + std::to_string(GetLastError()) + ").";
    module = Module();
    if (GetModuleHandleW(moduleName))
        return "velkora-9.dll is still loaded after FreeLibrary.";
    return {};
}

std::string hexList(const QVector<QByteArray> &sendList)
{
    std::string text = "[";
    for (const QByteArray &chunk : sendList) {
        if (text.size() > 1)
            text += ' ';
        text += chunk.toHex().toUpper().constData();
    }
    return text + "]";
}

// Runs everything and counts the outcomes; the error is set when the host could not
// get as far as checking them.
std::string run(int &passed, int &failed)
{
    Module module;
    std::string error = loadModule(module);
    if (!error.empty())
        return error;
    if (module.init() != 1)
        return "Init did not answer 1.";
    error = constructObject(module);
    if (!error.empty())
        return error;

    std::vector<Outcome> outcomes;
    for (const jobcases::TextCase &c : jobcases::textCases()) {
        outcomes.push_back(textOutcome(module, c, {}, std::string("text: ") + c.name));
        outcomes.push_back(textOutcome(module, c, earlierChunks, std::string("text after earlier chunks: ") + c.name));
    }
    for (const jobcases::ImageCase &c : jobcases::imageCases()) {
        outcomes.push_back(imageOutcome(module, c, {}, std::string("image: ") + c.name));
        outcomes.push_back(imageOutcome(module, c, earlierChunks,
                                        std::string("image replacing earlier chunks: ") + c.name));
    }
    error = runOnSecondThread(module, outcomes);
    if (!error.empty())
        return error;
    error = unloadModule(module);
    if (!error.empty())
        return error;

    for (const Outcome &outcome : outcomes) {
        if (outcome.returned == 1 && outcome.sendList == outcome.expected) {
            ++passed;
            continue;
        }
        ++failed;
        std::printf("FAIL %s: returned %d\n  expected %s\n  got      %s\n", outcome.name.c_str(), outcome.returned,
                    hexList(outcome.expected).c_str(), hexList(outcome.sendList).c_str());
    }
    return {};
}

std::string runWithoutGbk()
{
    Module module;
    std::string error = loadModule(module);
    if (error.empty())
        error = jobcases::checkWithoutGbk(module.printTextData);
    const std::string unloaded = unloadModule(module);
    return error.empty() ? unloaded : error;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 2 && std::string(argv[1]) == "--without-gbk") {
        const std::string error = runWithoutGbk();
        std::printf("%s\n", error.empty() ? "without a GBK codec: every line has its line chunk and line break chunk"
                                          : ("FAIL: " + error).c_str());
        return error.empty() ? 0 : 1;
    }
    int passed = 0;
    int failed = 0;
    const std::string error = run(passed, failed);
    if (!error.empty()) {
        std::printf("%s\n", error.c_str());
        return 2;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    // A host that checked nothing has not shown that the module works.
    return failed == 0 && passed > 0 ? 0 : 1;
}
