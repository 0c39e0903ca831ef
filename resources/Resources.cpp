// resources: holder of the embedded resource data.
