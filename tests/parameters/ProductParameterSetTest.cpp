#include <gtest/gtest.h>

#include "parameters/BrixolanParameterManager.h"

namespace
{
    constexpr int numFrameworkParameters = 9;
} // namespace

TEST (ParametersProduct, RegistersEveryDeclaredParameter)
{
    BrixolanParameterManager manager;
    EXPECT_EQ (manager.getNumParameters(), numFrameworkParameters);

    manager.loadDefinitions();

    EXPECT_EQ (manager.getApplicationName(), "Brixolan");
    EXPECT_EQ (manager.getNumParameters(), 208 + numFrameworkParameters);

    for (int index = 0; index < 208; ++index)
        EXPECT_NE (manager.getParameter (index), nullptr) << "index " << index;
}
