# Entry points; the README explains them.
BUILD_DIR ?= build

.PHONY: test build bench run clean

test:
	./scripts/test.sh

build:
	./scripts/build.sh

bench:
	./scripts/bench.sh

run:
	./scripts/run-installer.sh

clean:
	rm -rf $(BUILD_DIR)
