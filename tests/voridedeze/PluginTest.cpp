// Plug-ins: loading by a Windows-style name, calls from formulas, failures.
#include <gtest/gtest.h>

#include <string>

#include "EngineHarness.h"

using namespace voridedeze::fml;
using vdztest::EngineHarness;
using vdztest::INV;

namespace {

const std::string kPluginDll = std::string(VORIDEDEZE_TEST_PLUGIN_DIR) + "/fmltestplugin.dll";

}  // namespace

TEST(Plugin, LoadsByWindowsNameIntoASlot)
{
    EngineHarness h;
    EXPECT_EQ(fml_vm_load_ext_dll(h.vm(), kPluginDll.c_str(), 0), 0);
    EXPECT_EQ(fml_vm_load_ext_dll(h.vm(), kPluginDll.c_str(), 4), 0);
    ASSERT_EQ(fml_vm_load_ext_dll(h.vm(), kPluginDll.c_str(), 1), 1);
    h.setSeries("C", {1, 2, INV});
    EXPECT_EQ(h.eval(EXTDLL1(1, C, 10, C)), (std::vector<float>{12, 14, INV}));
    // Slot 3 is still empty.
    EXPECT_TRUE(h.eval(EXTDLL3(1, C, C, C)).empty());
    EXPECT_NE(h.error().find("slot 3"), std::string::npos) << h.error();
    // Reloading into another slot and into the same slot both work.
    ASSERT_EQ(fml_vm_load_ext_dll(h.vm(), kPluginDll.c_str(), 3), 1);
    ASSERT_EQ(fml_vm_load_ext_dll(h.vm(), kPluginDll.c_str(), 1), 1);
    EXPECT_EQ(h.eval(EXTDLL3(1, 1, 1, 1)), (std::vector<float>{3, 3, 3}));
}

TEST(Plugin, FailuresFailTheRun)
{
    EngineHarness h;
    ASSERT_EQ(fml_vm_load_ext_dll(h.vm(), kPluginDll.c_str(), 2), 1);
    h.setSeries("C", {1, 2});
    for (const auto &[n, reason] : std::vector<std::pair<int, const char *>>{
             {2, "failed"}, {3, "not finite"}, {4, "no function 4"}, {0, "no function 0"}}) {
        EXPECT_TRUE(h.eval(EXTDLL2(n, C, C, C)).empty());
        EXPECT_NE(h.error().find(reason), std::string::npos) << h.error();
    }
    // A missing file fails quietly and leaves the slot as it was.
    EXPECT_EQ(fml_vm_load_ext_dll(h.vm(), "/nonexistent/cl.dll", 2), 0);
    EXPECT_EQ(h.eval(EXTDLL2(1, C, 0, 0)), (std::vector<float>{1, 2}));
}
