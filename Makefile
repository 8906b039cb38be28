# Entry points; the README explains them.
BUILD_DIR ?= build

.PHONY: test build bench clean

test:
	./scripts/test.sh

build:
	./scripts/build.sh

bench: build
	./scripts/bench.sh

clean:
	rm -rf $(BUILD_DIR)
