// The file GoogleTest's precompiled header is made with; the test
// programs reuse the header (cmake/HmTesting.cmake).
