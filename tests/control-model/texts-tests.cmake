list(APPEND control_model_test_sources
        control-prompts-test.cpp
        control-prompts-texts-test.cpp
        control-random-friction-test.cpp
        control-option-metadata-test.cpp
        control-protection-texts-test.cpp
)
