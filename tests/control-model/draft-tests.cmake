list(APPEND control_model_test_sources
        control-configuration-draft-test.cpp
        control-summary-sentence-test.cpp
        control-draft-test.cpp
        control-validation-test.cpp
        control-challenge-test.cpp
)
